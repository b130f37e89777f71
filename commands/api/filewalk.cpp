/* The pattern walk, block reading and progress of the search and display commands. */
#include <stdarg.h>
#include <string.h>
#include "filewalk.h"
#include "korvfmt.h"

// Walks the files a pattern matches, reads them in blocks, and shows progress and results in
// boxes. ApiFileWalk handles subdirectories first and gives each matching file's path to File.
// ApiProgress must be opened before its text or cancel state is used, and its Finish closes the
// cancel box and waits on the display box. ApiBoxText gathers output until Flush, and ApiMatchList
// adds its lines through such a buffer. The value here is the least time, in milliseconds, between
// two looks at the message queue.
#define PROGRESS_LOOK_MS 50

int Api_PreparePattern(const OwnedRecord &command, int index, char *pattern)
{
    if (!Api_Operand(command, index, pattern))
        return 0;
    // A drive or directory without wild cards becomes a pattern for the files in it.
    if (!PathHasWildCards(pattern) && (UtilsIsDriveName(pattern) || Api_IsDirectory(pattern)) &&
        !Api_AddAllFiles(command.word(), pattern))
        return 0;
    return UtilsIsValidPath(pattern);
}

// Visits subdirectories whatever their names, since the search uses "*.*" and not the pattern. The
// first false from walk ends the loop and is passed up.
bool Api_WalkSubdirectories(const char *name, const char *pattern,
                            const std::function<bool(const char *child)> &walk)
{
    char all[API_PATH_SIZE];
    if (!Api_EntryPath(name, pattern, "*.*", all))
        return false;
    FindLoop find(all);
    if (find.Found()) do {
        if (!find.IsDirectory() || find.IsDots())
            continue;
        char child[API_PATH_SIZE];
        if (!Api_ChildPattern(name, pattern, find.data.cFileName, child) || !walk(child))
            return false;
    } while (find.Next());
    return true;
}

bool ApiFileWalk::Walk(const char *pattern)
{
    if (!strchr(pattern, '\\')) {
        ReportNotQualified(name, pattern);
        return false;
    }
    if (recurse && !Api_WalkSubdirectories(name, pattern, [&](const char *child) {
            return Walk(child) && !Stopped();
        }))
        return false;
    FindLoop find(pattern);
    if (find.Found()) do {
        if (find.IsDirectory() || !find.Passes(mask))
            continue;
        char path[API_PATH_SIZE];
        if (!Api_EntryPath(name, pattern, find.data.cFileName, path))
            return false;
        // File's false ends only this level, and Walk still returns true; Stopped ends the whole
        // walk, outer levels included.
        bool goOn = File(path);
        if (Stopped())
            return false;
        if (!goOn)
            break;
    } while (find.Next());
    return true;
}

ApiFile::ApiFile(const char *path)
{
    // Sharing for writing lets a file be read while another program has it open for writing. On
    // failure handle holds INVALID_HANDLE_VALUE.
    handle = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                         FILE_FLAG_SEQUENTIAL_SCAN, NULL);
}

// The context is the ApiFile itself. Returns the bytes read, 0 at the end of the file and -1 on
// failure.
int ApiFile::Read(void *context, char *buffer, size_t size)
{
    ApiFile *file = (ApiFile *)context;
    DWORD got = 0;
    if (!ReadFile(file->handle, buffer, (DWORD)size, &got, NULL))
        return -1;
    return (int)got;
}

void Api_LowerCaseMap(unsigned char map[256])
{
    for (int i = 0; i < 256; i++)
        map[i] = (unsigned char)i;
    // Lowers the identity table in place, so map['A'] becomes 'a'. Entry 0 is left out and stays
    // 0.
    CharLowerBuffA((char *)map + 1, 255);
}

int ApiProgress::Open(HWND owner, const char *title)
{
    // The box is given the address of flag, which Cancelled later compares with CANCEL_RUNNING.
    box = UtilsCancelBox(owner, title, "", &flag);
    lastLook = GetTickCount();
    return box != NULL;
}

void ApiProgress::Text(const char *format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    KorvFormatV(text, sizeof text, format, args);
    va_end(args);
    UtilsCancelBoxText(box, text);
}

bool ApiProgress::Cancelled()
{
    /* Looking at the queue costs more under Wine than a block of a file. */
    if (GetTickCount() - lastLook >= PROGRESS_LOOK_MS) {
        // The unsigned tick difference stays right when the counter wraps: from 0xFFFFFFF0 to 0x20
        // is 48 ms.
        UtilsYield(box);
        lastLook = GetTickCount();
    }
    return flag != CANCEL_RUNNING;
}

void ApiProgress::Finish(HWND displayBox)
{
    // The display box is enabled before the cancel box goes, so that it can take over the
    // activation.
    DisplayBoxModelessEnable(displayBox);
    UtilsCancelBoxDestroy(box);
    box = NULL;
    DisplayBoxWait(displayBox);
}

void ApiBoxText::Add(const char *format, ...)
{
    char line[1024];
    va_list args;
    va_start(args, format);
    KorvFormatV(line, sizeof line, format, args);
    va_end(args);
    text += line;
}

void ApiBoxText::Flush()
{
    if (text.empty())
        return;
    if (!DisplayBoxAddText(box, text.c_str())) {
        // When the box refuses the whole text, it is offered line by line until one is refused.
        // For "a\r\nb\r\n" the pieces run from 0 to 3 and from 3 to 6, each with its line end.
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find("\r\n", at);
            end = end == std::string::npos ? text.size() : end + 2;
            if (!DisplayBoxAddText(box, text.substr(at, end - at).c_str()))
                break;
            at = end;
        }
    }
    // Refused text is dropped too, so the next Flush starts empty.
    text.clear();
}

#define MATCH_SHOWN 128         /* characters of a matching line listed */
#define MATCH_MOST 64           /* matching lines listed per file */

bool ApiMatchList::Add(unsigned number, const char *text, size_t length)
{
    // The path heads the list only once a first match exists.
    if (count == 0)
        out.Add("%s\r\n", path);
    // The precision bounds the read, so text needs no terminator; a 200-character line shows its
    // first 128.
    out.Add("Line %u: %.*s\r\n", number, (int)(length < MATCH_SHOWN ? length : MATCH_SHOWN), text);
    // The 64th match is still listed, then the notice follows and false tells the caller to stop.
    if (++count < MATCH_MOST)
        return true;
    out.Add("Stopping after %i matches\r\n", MATCH_MOST);
    return false;
}
