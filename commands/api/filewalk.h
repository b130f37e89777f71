/*
 * What findtext, type, print and compare share (and grep, which compiles
 * it in): the pattern operand, the walk over the files that match it (and,
 * when asked, over every subdirectory first), files read in blocks, the
 * cancel box of a command whose display box fills while it works, and the
 * listing of matching lines.
 */
#ifndef FILEWALK_H
#define FILEWALK_H

#include <functional>
#include <string>
#include "apiint.h"
#include "textscan.h"

/* The operand at index as a pattern: prepared, "\*.*" added when it names
 * a drive or an existing directory, its directory checked.  0 after a
 * message. */
int Api_PreparePattern(const OwnedRecord &command, int index, char *pattern);

/* Walks the child pattern of every subdirectory of the pattern's directory
 * (not "." or "..", whatever its attributes); false as soon as a walk
 * returns false or a path does not fit. */
bool Api_WalkSubdirectories(const char *name, const char *pattern,
                            const std::function<bool(const char *child)> &walk);

/* The files of a pattern, the subdirectories' first when recursing.  The
 * subdirectories are walked whatever their attributes; the files must pass
 * the mask. */
struct ApiFileWalk {
    const char *name;       /* the fixed command name of the walker's messages */
    DWORD mask = 0;
    bool recurse = false;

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

/* The cancel box of a command whose display box fills as it goes: owned
 * by the display box, looked at no more often than every 50 ms. */
struct ApiProgress {
    HWND box = NULL;
    int flag = 0;
    DWORD lastLook = 0;
    /* 0 after the utility library's message. */
    int Open(HWND owner, const char *title);
    void Text(const char *format, ...) __attribute__((format(printf, 2, 3)));
    /* Serves the box's messages; true when the user has cancelled. */
    bool Cancelled();
    /* The end of a command whose display box filled as it went: the box
     * enabled, this box closed, and the thread in the box's loop until the
     * user closes it. */
    void Finish(HWND displayBox);
    ~ApiProgress() { if (box) UtilsCancelBoxDestroy(box); }
};

/* Text added to a display box in one piece: each addition redraws the box,
 * so the lines of one file (or one pair) go in together. */
struct ApiBoxText {
    HWND box;
    std::string text;
    explicit ApiBoxText(HWND displayBox) : box(displayBox) {}
    ~ApiBoxText() { Flush(); }
    ApiBoxText(const ApiBoxText &) = delete;
    ApiBoxText &operator=(const ApiBoxText &) = delete;
    /* Formatted text of up to 1023 characters. */
    void Add(const char *format, ...) __attribute__((format(printf, 2, 3)));
    /* Into the box; when the box cannot take it all, line by line as long
     * as it takes them. */
    void Flush();
};

/* The matching lines of one file as findtext and grep list them: the path
 * before the first, each as "Line %i: " and its first 128 characters, the
 * stopping line after the 64th, and an empty line after the last. */
struct ApiMatchList {
    ApiBoxText out;
    const char *path;
    int count = 0;
    ApiMatchList(HWND box, const char *file) : out(box), path(file) {}
    ~ApiMatchList() { if (count > 0) out.Add("\r\n"); }
    /* Lists one line; false when the file is to be read no further. */
    bool Add(unsigned number, const char *text, size_t length);
};

#endif
