/*
 * The utility library's exported interface.  Every export is reached by
 * its ordinal (korvutil.def); the numbers below are part of the interface
 * and are never renumbered.
 */
#ifndef KORVUTIL_H
#define KORVUTIL_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Display boxes (20-27) and display buffers (40-43). */
#define DISPLAY_TEXT_LIMIT 262144u
#define DISPLAY_BUTTON_OK     1
#define DISPLAY_BUTTON_CANCEL 2

typedef struct DisplayBuf {
    DWORD length;       /* characters held, terminator not counted */
    DWORD capacity;     /* bytes allocated for text */
    char *text;         /* NUL-terminated, on the process heap */
} DisplayBuf;

LRESULT WINAPI DisplayBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);      /* 20 */
int  WINAPI DisplayBoxModal(HWND owner, const char *title, const char *text,
                            UINT buttons, int *result);                                /* 21 */
HWND WINAPI DisplayBoxModeless(HWND owner, const char *title, const char *text,
                               UINT buttons, int *result);                             /* 22 */
int  WINAPI DisplayBoxModelessEnable(HWND box);                                        /* 23 */
int  WINAPI DisplayBoxSetText(HWND box, const char *text);                             /* 24 */
int  WINAPI DisplayBoxAddText(HWND box, const char *text);                             /* 25 */
int  WINAPI DisplayBoxWait(HWND box);                                                  /* 26 */
int  WINAPI DisplayBoxTranslateAccelerator(MSG *msg);                                  /* 27 */
DisplayBuf *WINAPI DisplayBufAllocate(void);                                           /* 40 */
int  WINAPI DisplayBufFree(DisplayBuf *buf);                                           /* 41 */
int  WINAPI DisplayBufSetText(HWND box, DisplayBuf *buf, int freeBuffer);              /* 42 */
int  WINAPI DisplayBufAddText(DisplayBuf *buf, const char *text);                      /* 43 */

/* Message box (60). */
int  WINAPI MsgBox(HWND owner, const char *text, const char *caption, UINT style);     /* 60 */

/* Print abort procedure and dialog (80-81). */
BOOL    CALLBACK PrintAbortProc(HDC dc, int error);                                    /* 80 */
INT_PTR CALLBACK PrintAbortDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);  /* 81 */

/* Cancel box (100-104), confirm box (120-121). */
#define CANCEL_RUNNING   0
#define CANCEL_STOPPED   1
#define CANCEL_BY_USER   2
#define CONFIRM_YES_TO_ALL 8

HWND WINAPI UtilsCancelBox(HWND owner, const char *title, const char *text, int *flag); /* 100 */
int  WINAPI UtilsCancelBoxDestroy(HWND box);                                           /* 101 */
int  WINAPI UtilsCancelBoxSignal(HWND box, int command);                               /* 102 */
int  WINAPI UtilsCancelBoxText(HWND box, const char *text);                            /* 103 */
INT_PTR CALLBACK UtilsCancelProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);    /* 104 */
/* Cancels every cancel box and confirm box of a thread as the user would;
 * the number of boxes. */
int  WINAPI UtilsCancelBoxCancelThread(DWORD threadId);                                /* 105 */
int  WINAPI UtilsConfirmBox(HWND owner, const char *title, const char *text);          /* 120 */
INT_PTR CALLBACK UtilsConfirmProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);   /* 121 */

/* Listings (140-142): blocks of 257-character entries. */
#define LISTING_ENTRY_SIZE 257
#define LISTING_MAX_ENTRIES 1024
typedef char ListingEntry[LISTING_ENTRY_SIZE];

ListingEntry *WINAPI UtilsListingAllocate(int entries);                                /* 140 */
int  WINAPI UtilsListingFree(ListingEntry *block);                                     /* 141 */
void WINAPI UtilsListingSort(ListingEntry *block, int first, int last);                /* 142 */

/* Paths, switches and argument checks (143, 160-161, 180-186, 220-221).
 * UtilsAddCurPath and the wild-card completions write at most
 * UTILS_PATH_SIZE characters, terminator included, into the caller's
 * buffer; a result that would be longer is refused (result 0). */
#define UTILS_PATH_SIZE 260
int  WINAPI UtilsAddCurPath(char *path);                                               /* 143 */
int  WINAPI UtilsIsDriveName(const char *text);                                        /* 160 */
int  WINAPI UtilsIsValidPath(const char *path);                                        /* 161 */
char WINAPI UtilsGetFlag(char **argv, int argc, int *index, char **value);             /* 180 */
int  WINAPI UtilsStripTrailingCRLF(char *text);                                        /* 183 */
int  WINAPI UtilsStripTrailingSlash(char *text);                                       /* 184 */
/* UtilsYield looks at the calling thread's queue at most every 30 ms and
 * returns the number of messages it took (at most 16). */
int  WINAPI UtilsYield(HWND dlg);                                                      /* 185 */
HWND WINAPI UtilsKorvexWnd(void);                                                      /* 186 */
int  WINAPI UtilsCheckArgc(int count, int minimum, int maximum, const char *name);     /* 220 */
int  WINAPI UtilsCheckArgNull(const char *arg, int number, const char *name);          /* 221 */

/* File helpers (162-169).  UtilsFileInfo and UtilsFileInfoFormat write
 * at most UTILS_FILEINFO_SIZE characters, terminator included. */
#define UTILS_FILEINFO_SIZE 320
int  WINAPI UtilsFileInfo(const char *path, char *out);                                /* 162 */
int  WINAPI UtilsFileInfoFormat(const WIN32_FIND_DATAA *find, char *out, int longForm);/* 163 */
int  WINAPI UtilsWildCardCompleteFileName(const char *srcPattern, const char *srcName,
                                          const char *dstPattern, char *out);         /* 164 */
int  WINAPI UtilsWildCardCompleteString(const char *srcPattern, const char *srcName,
                                        const char *dstPattern, char *out);           /* 165 */
char *WINAPI UtilsFileFindExt(const char *path);                                       /* 166 */
char *WINAPI UtilsFileFindName(const char *path);                                      /* 167 */
int  WINAPI UtilsAttributesMatch(DWORD required, DWORD actual);                        /* 168 */
int  WINAPI UtilsCopyFile(const char *target, const char *source, int clearAttributes,
                          HWND cancelBox, int *cancelFlag);                            /* 169 */

/* New files that take an old one's place (170-176).  Every writer that
 * may replace a file goes through these: the data is written to a new
 * file beside the target (same folder, a temporary name), which takes the
 * target's place only in UtilsNewFileCommit, so a failure, a cancel, a
 * closed host or a full disk leaves an existing target exactly as it was.
 * A UtilsNewFile lives on the process heap and is freed by Commit or
 * Discard, whichever comes first; each sets the last error when it fails.
 */
typedef struct UtilsNewFile UtilsNewFile;

/* A copy's progress: called after each block of the engine's (256 KiB)
 * with the bytes copied so far; 0 ends the copy as a cancel. */
typedef int (WINAPI *UtilsCopyProgress)(void *context, unsigned __int64 done);

/* UtilsNewFileCreate flags. */
#define UTILS_NEWFILE_DIRECT_WHEN_NEW 1 /* no target yet: write the target itself
                                           (deleted again on Discard) */

UtilsNewFile *WINAPI UtilsNewFileCreate(const char *target, DWORD flags);              /* 170 */
/* The open handle (GENERIC_WRITE | DELETE), for writers of their own. */
HANDLE WINAPI UtilsNewFileHandle(UtilsNewFile *file);                                  /* 171 */
/* Writes all of it, or 0 (a full disk, a lost connection). */
int  WINAPI UtilsNewFileWrite(UtilsNewFile *file, const void *data, DWORD size);       /* 172 */
/* Copies the rest of an open source in the engine's blocks; progress (may
 * be NULL) is called after each block with the bytes done and ends the
 * copy when it returns 0 (a cancel, last error ERROR_CANCELLED).  1 when
 * the source's end was reached. */
int  WINAPI UtilsNewFileCopy(UtilsNewFile *file, HANDLE source,
                             UtilsCopyProgress progress, void *context);               /* 173 */
/* Gives the new file lastWrite (when not NULL) and attributes (0 leaves
 * them), and puts it in the target's place (a read-only target only with
 * replaceReadOnly).  1 when the target is now the new file; 0 when it was
 * not done, the old target untouched and the new file deleted.  Frees the
 * record either way. */
int  WINAPI UtilsNewFileCommit(UtilsNewFile *file, const FILETIME *lastWrite,
                               DWORD attributes, int replaceReadOnly);                 /* 174 */
/* Abandons the new file: deleted, or (keepAs not NULL) kept under that
 * name, for example "NAME.part" of a cut-short download, replacing a file
 * of that name.  1 when done (a new file that cannot be kept is deleted).
 * Frees the record either way. */
int  WINAPI UtilsNewFileDiscard(UtilsNewFile *file, const char *keepAs);               /* 175 */
/* The name the data is being written under (the temporary, or the target). */
const char *WINAPI UtilsNewFileName(UtilsNewFile *file);                               /* 176 */

/* Headless use (230).  A program that runs commands with nobody in front
 * of it (the command runner) sets an observer: from then on MsgBox, the
 * confirm box and display boxes show nothing.  MsgBox and the confirm box
 * return the observer's answer (an IDOK/IDCANCEL/IDYES/IDNO, or a confirm
 * box's IDYES, IDNO, CONFIRM_YES_TO_ALL or IDCANCEL); a display box stays
 * hidden, and DisplayBoxWait and DisplayBoxModal hand its whole text to the
 * observer and close it at once.  Calls are made one at a time, on the
 * thread that opened the box. */
#define UTILS_BOX_MESSAGE 1
#define UTILS_BOX_CONFIRM 2
#define UTILS_BOX_DISPLAY 3
typedef int (WINAPI *UtilsBoxObserver)(void *context, int kind, const char *caption,
                                       const char *text, UINT style);
void WINAPI UtilsSetBoxObserver(UtilsBoxObserver observer, void *context);             /* 230 */

/* Faults (190-193).  A guarded thread's fault (an access violation, a
 * stack overflow, a division by zero, or an abort: a C++ exception that
 * nothing caught, a failed check) ends that thread alone.
 * UtilsCreateThread is CreateThread for the threads a library starts
 * itself: a fault there is reported to the host as "A thread of
 * korvxyz.dll stopped: ..." and the thread ends.  UtilsGuardRun runs
 * proc(parameter) under the frame; on a fault, recover runs on that
 * thread instead (on a stack of its own above the dead frames) and must
 * end it.  UtilsGuardProcess (the host, once) makes abort raise
 * UTILS_FAULT_ABORT and reports a fault on a thread that nothing guards,
 * ending that thread.  UtilsReportFault posts WM_KORV_FAULT with a
 * UtilsFaultReport (from the process heap; the host frees it) to the
 * host window; command is the command word, or NULL for a library's own
 * thread. */
#define UTILS_FAULT_ABORT 0xE04B0003u
#define WM_KORV_FAULT (WM_APP + 1)
typedef struct UtilsGuardFault {
    DWORD code;                 /* the exception code, C0000005 and so on */
    const void *address;        /* where it happened */
} UtilsGuardFault;
typedef struct UtilsFaultReport {
    HMODULE library;            /* whose fault it counts as */
    char text[256];
} UtilsFaultReport;
typedef void (WINAPI *UtilsGuardRecover)(const UtilsGuardFault *fault, void *context);
DWORD  WINAPI UtilsGuardRun(LPTHREAD_START_ROUTINE proc, void *parameter,
                            UtilsGuardRecover recover, void *context);                 /* 190 */
HANDLE WINAPI UtilsCreateThread(LPSECURITY_ATTRIBUTES security, SIZE_T stack,
                                LPTHREAD_START_ROUTINE proc, LPVOID parameter,
                                DWORD flags, LPDWORD id);                              /* 191 */
void   WINAPI UtilsGuardProcess(void);                                                 /* 192 */
void   WINAPI UtilsReportFault(const UtilsGuardFault *fault, const char *command,
                               HMODULE library);                                       /* 193 */

/* Launching (200-201). */
void WINAPI UtilsLaunch(HWND owner, const char *program, const char *parameters,
                        const char *directory, int showMode, int priority,
                        int separateMachine);                                          /* 200 */
int  WINAPI UtilsLaunchApp(const char *program, const char *parameters,
                           const char *directory, int showMode, int priority,
                           int separateMachine);                                       /* 201 */

#ifdef __cplusplus
}
#endif

#endif
