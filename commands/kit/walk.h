/*
 * The file walk: one FindFirstFileA loop, the pattern operand, the walk
 * over the files that match it (and, when asked, over every subdirectory
 * first), and files read in blocks.
 */
#ifndef KIT_WALK_H
#define KIT_WALK_H

#include <functional>
#include "operands.h"

#define API_RHS_ATTRIBUTES (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)

/* True for the attributes of a directory link (see FindLoop). */
static inline bool Api_IsDirectoryLink(DWORD attributes)
{
    const DWORD link = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & link) == link;
}

/* One FindFirstFileA/FindNextFileA loop, closed on every way out.
 *
 * A directory link (a directory entry with the reparse-point attribute: a
 * junction or symbolic link, under Wine a Unix symbolic link, 0x410) is
 * passed over unless the loop is asked for links: no walk enters one, so
 * nothing outside the tree is ever listed, changed or removed through it.
 * Under Wine 8 every call on such an entry acts on the folder it points to
 * (RemoveDirectoryA removes that folder when it is empty, MoveFileA moves
 * it, FILE_FLAG_OPEN_REPARSE_POINT is not honoured), so a command that
 * asks for links only reports them and leaves them where they are. */
struct FindLoop {
    HANDLE handle;
    WIN32_FIND_DATAA data;
    explicit FindLoop(const char *pattern, bool withLinks = false);
    ~FindLoop() { if (handle != INVALID_HANDLE_VALUE) FindClose(handle); }
    FindLoop(const FindLoop &) = delete;
    FindLoop &operator=(const FindLoop &) = delete;
    bool Found() const { return handle != INVALID_HANDLE_VALUE; }
    bool Next();
    bool IsDots() const;
    bool IsDirectory() const { return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    bool IsLink() const { return Api_IsDirectoryLink(data.dwFileAttributes); }
    /* The attribute filter: a directory, hidden or system entry passes
     * only when the mask holds that attribute. */
    bool Passes(DWORD mask) const { return UtilsAttributesMatch(data.dwFileAttributes, mask) != 0; }
private:
    bool withLinks;
};

/* The operand at index as a pattern: prepared, "\*.*" added when it names
 * a drive or an existing directory, its directory checked.  0 after a
 * message. */
int Api_PreparePattern(const OwnedRecord &command, int index, char *pattern);

struct ApiWalkEnd;

/* Walks the child pattern of every subdirectory of the pattern's directory
 * (not "." or "..", whatever its attributes); false as soon as a walk
 * returns false.  A path that does not fit ends the walk after its message,
 * or with end is counted there and left out. */
bool Api_WalkSubdirectories(const char *name, const char *pattern,
                            const std::function<bool(const char *child)> &walk, ApiWalkEnd *end = NULL);

/* The files of a pattern, the subdirectories' first when recursing.  The
 * subdirectories are walked whatever their attributes; the files must pass
 * the mask. */
struct ApiFileWalk {
    const char *name;       /* the fixed command name of the walker's messages */
    DWORD mask = 0;
    bool recurse = false;
    ApiWalkEnd *end = NULL;     /* where paths too long are counted and left out; else they end the walk */

    explicit ApiFileWalk(const char *walkName) : name(walkName) {}
    virtual ~ApiFileWalk() {}
    /* Handles one file; false skips the rest of this directory's files. */
    virtual bool File(const char *path) = 0;
    /* Looked at after every file and subdirectory: true ends the walk. */
    virtual bool Stopped() { return false; }
    /* false when the walk was ended (or a path did not fit). */
    bool Walk(const char *pattern);
};

/* A file opened for reading, closed on every way out. */
struct ApiFile {
    HANDLE handle;
    explicit ApiFile(const char *path);
    ~ApiFile() { if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle); }
    ApiFile(const ApiFile &) = delete;
    ApiFile &operator=(const ApiFile &) = delete;
    bool Opened() const { return handle != INVALID_HANDLE_VALUE; }
    /* A TextRead for this file (the context is the ApiFile). */
    static int Read(void *context, char *buffer, size_t size);
};

/* A buffer from the process heap, freed on every way out. */
struct ApiBuffer {
    char *data;
    explicit ApiBuffer(size_t size) { data = (char *)HeapAlloc(GetProcessHeap(), 0, size); }
    ~ApiBuffer() { if (data) HeapFree(GetProcessHeap(), 0, data); }
    ApiBuffer(const ApiBuffer &) = delete;
    ApiBuffer &operator=(const ApiBuffer &) = delete;
};

/* The system's ANSI lower case of every byte (CharLowerBuffA). */
void Api_LowerCaseMap(unsigned char map[256]);

#endif
