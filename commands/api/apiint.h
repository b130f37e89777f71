/*
 * What the commands of the basic library share: the message routines and
 * their numbers, the switch loop's answers, operand preparation, the report
 * sequence and the pieces of the tree walk.
 */
#ifndef APIINT_H
#define APIINT_H

#include <windows.h>
#include "korvcmd.h"
#include "korvutil.h"
#include "korvfmt.h"
#include "pathtext.h"

#define API_SECTION "Korvex"
#define API_INI "korvex.ini"

extern HINSTANCE apiInstance;

/* Message routines: caption "Korvex", at most 255 characters. */
void ShowMessage(const char *format, ...) __attribute__((format(printf, 1, 2)));
int AskOkCancel(const char *format, ...) __attribute__((format(printf, 1, 2)));
int AskYesNo(const char *format, ...) __attribute__((format(printf, 1, 2)));

/* Bounded formatting into out (always terminated, cut when too long). */
static inline void Api_Format(char *out, size_t size, const char *format, ...)
    __attribute__((format(printf, 3, 4)));
static inline void Api_Format(char *out, size_t size, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    KorvFormatV(out, size, format, args);
    va_end(args);
}

/* Command messages: the command word is shown upper-cased; each returns
 * its number. */
int ReportUnknownFlag(const char *command, char letter);                        /* 1000 */
int ReportTooFewArgs(const char *command);                                      /* 1002 */
int ReportFileNotFound(const char *command, const char *path);                  /* 1003 */
int ReportCannotCreate(const char *command, const char *path);                  /* 1003 */
int ReportWildCardMismatch(const char *command, const char *source, const char *target); /* 1005 */
int ReportWFlag(const char *command, const char *digits);                       /* 1006 */
int ReportNotQualified(const char *command, const char *path);                  /* 1007 */
int ReportIsDirectory(const char *command, const char *path);                   /* 1008 */
/* A path that would be longer than a path field holds; it is never cut. */
int ReportPathTooLong(const char *command, const char *path);                   /* 1009 */
/* A target that names a device (NUL, CON, ...): data written there is lost. */
int ReportDeviceName(const char *command, const char *path);                    /* 1010 */

/* The command word as the messages show it: at most 31 characters, upper case. */
struct CommandName {
    char text[32];
    explicit CommandName(const char *command);
};

/* The text of the calling thread's last system error. */
struct SystemErrorText {
    char text[1024];
    SystemErrorText();
};

HWND FindHostWindow(void);

extern "C" INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

/* The clock that the date and time commands read and set. */
typedef void (WINAPI *ApiClockGet)(LPSYSTEMTIME time);
typedef BOOL (WINAPI *ApiClockSet)(const SYSTEMTIME *time);
extern "C" void WINAPI ApiClockSeam(ApiClockGet get, ApiClockSet set);

/* The record of a running command, released on every way out. */
struct OwnedRecord {
    CommandRecord *r;
    explicit OwnedRecord(LPVOID record) : r((CommandRecord *)record) {}
    ~OwnedRecord() { HeapFree(GetProcessHeap(), 0, r); }
    OwnedRecord(const OwnedRecord &) = delete;
    OwnedRecord &operator=(const OwnedRecord &) = delete;
    const char *word() const { return r->argv[0]; }
};

/* Switch loop answers: the usage text (exit 0), an unknown letter (exit 1). */
DWORD Api_Usage(const char *usage);
DWORD Api_UnknownFlag(const OwnedRecord &record, char letter);

/* The switch loop of a command that knows only -?: the index of the first
 * operand, or 0 when the command is to end with *exit. */
int Api_NoSwitches(const OwnedRecord &command, const char *usage, DWORD *exit);

/* A setting of section "Korvex". */
int Api_Setting(const char *key, int fallback);
/* A ...Verify setting, held within 0 to highest. */
int Api_VerifySetting(const char *key, int fallback, int highest);

/* The -w value: 1 with *level set when it is one digit from 0 to highest,
 * else 0 after the -W message. */
int Api_VerifyLevel(const char *command, const char *value, int highest, int *level);

/* Copies the operand, strips one trailing backslash and makes it a full
 * path ("." and ".." resolved, a leading "\\?\" dropped).  0 after a
 * message when the result would not fit a path field. */
int Api_PreparePath(const char *command, const char *operand, char *out);
/* The operand at index (the command's operand number "number"), prepared;
 * 0 after a message when it is missing, empty or too long. */
int Api_Operand(const OwnedRecord &command, int index, char *out, int number = 1);
/* 1 unless the path names a device; 0 after a message then. */
int Api_CheckNotDevice(const char *command, const char *path);
/* The target of one entry found by the source pattern: the target itself
 * when it has no wild cards, else completed through them.  0 after a
 * message (the patterns do not match, or the result is too long). */
int Api_TargetName(const char *command, const char *sourcePattern, const char *source,
                   const char *targetPattern, char *out);
/* The path as two spellings of one entry compare: the long names of what
 * exists, upper case; out has room for 2 * API_PATH_SIZE characters. */
void Api_ComparablePath(const char *path, char *out);
/* True when nothing is left at the path: a delete or move that the system
 * reported done is counted only then.  Else false with the last error
 * ERROR_ACCESS_DENIED. */
bool Api_Gone(const char *path);
/* Appends "\*.*" (0 after a message when too long). */
int Api_AddAllFiles(const char *command, char *path);
int Api_IsDirectory(const char *path);
/* The path of an entry found by the pattern: its directory, a backslash and
 * the name; 0 after a message when too long. */
int Api_EntryPath(const char *command, const char *pattern, const char *name, char *out);
/* PathChildPattern, 0 after a message when too long. */
int Api_ChildPattern(const char *command, const char *pattern, const char *subdirectory, char *out);

/* The report sequence of the listing commands. */
struct ApiReport {
    const char *title;
    DisplayBuf *buf = NULL;
    ListingEntry *listing = NULL;
    int lines = 0;
    HWND cancelBox = NULL;
    int cancelFlag = 0;
    DWORD lastYield = 0;
    char status[1024] = "";         /* the cancel box's next text */
    bool statusPending = false;
    const char *statusFormat = NULL;   /* or this format of two paths, not yet formatted */
    char statusFirst[API_PATH_SIZE], statusSecond[API_PATH_SIZE];

    ~ApiReport();
    /* Buffer, listing (when asked) and cancel box; 0 when one failed. */
    int Open(const char *reportTitle, bool withListing);
    /* Appends formatted text to the buffer (up to 1023 characters). */
    void Add(const char *format, ...) __attribute__((format(printf, 2, 3)));
    /* The cancel box's text, put in at the next look at the queue. */
    void Status(const char *format, ...) __attribute__((format(printf, 2, 3)));
    /* The same for a format of two paths (%s and %s), formatted only if
     * it is still the latest text when the box is next looked at: a walk
     * sets one per file, and few are ever shown. */
    void StatusPaths(const char *format, const char *first, const char *second);
    /* Adds the entry's one-line description while the listing has room. */
    void List(const WIN32_FIND_DATAA &find);
    /* Sorts the collected lines into the buffer and empties the listing. */
    void FlushListing();
    /* Serves the cancel box (at most every 50 ms); true when the run is
     * to stop. */
    bool Cancelled();
    void ShowStatus();
    /* Asks in the confirm box owned by the cancel box. */
    int Confirm(const char *text);
    /* Closes the cancel box and shows the buffer unless quiet; the exit code. */
    DWORD Finish(bool quiet);
};

/* One FindFirstFileA/FindNextFileA loop, closed on every way out. */
struct FindLoop {
    HANDLE handle;
    WIN32_FIND_DATAA data;
    explicit FindLoop(const char *pattern) { handle = FindFirstFileA(pattern, &data); }
    ~FindLoop() { if (handle != INVALID_HANDLE_VALUE) FindClose(handle); }
    FindLoop(const FindLoop &) = delete;
    FindLoop &operator=(const FindLoop &) = delete;
    bool Found() const { return handle != INVALID_HANDLE_VALUE; }
    bool Next() { return FindNextFileA(handle, &data) != 0; }
    bool IsDots() const;
    bool IsDirectory() const { return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    /* The attribute filter: a directory, hidden or system entry passes
     * only when the mask holds that attribute. */
    bool Passes(DWORD mask) const { return UtilsAttributesMatch(data.dwFileAttributes, mask) != 0; }
};

#define API_RHS_ATTRIBUTES (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)

#endif
