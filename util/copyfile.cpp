/*
 * UtilsCopyFile: copies one file through the new-file engine, keeping the
 * cancel box alive and obeying the cancel flag, and gives the copy the
 * source's times and attributes.  Shows no message; the caller reports
 * failures.
 */
#include <stdio.h>
#include <string.h>
#include "korvutil.h"
#include "korvfmt.h"

/* Progress text is redrawn at most this often: setting and painting a
 * window text costs far more than copying a block. */
#define COPY_PROGRESS_INTERVAL_MS 100

static void Copy_Progress(HWND box, const char *format, ...)
{
    char text[2 * UTILS_PATH_SIZE + 64];
    va_list args;
    va_start(args, format);
    KorvFormatV(text, sizeof text, format, args);
    va_end(args);
    UtilsCancelBoxText(box, text);
}

/* What the engine's copy reports to between its blocks. */
struct CopyRun {
    const char *source, *target;
    HWND box;
    int *cancel;
    DWORD lastProgress;
    unsigned __int64 done;
};

static void Copy_ShowWritten(CopyRun &run, unsigned __int64 done)
{
    if (run.box)
        Copy_Progress(run.box, "Copying %s\r\nto %s\r\n%I64u Kb written.", run.source, run.target,
                      done / 1024);
}

/* Keeps the cancel box alive, shows the bytes written now and then, and
 * ends the copy once the cancel flag says so. */
static int WINAPI Copy_Block(void *context, unsigned __int64 done)
{
    CopyRun &run = *(CopyRun *)context;
    run.done = done;
    UtilsYield(run.box);
    if (run.cancel && *(volatile int *)run.cancel != CANCEL_RUNNING)
        return 0;
    DWORD now = GetTickCount();
    if (now - run.lastProgress >= COPY_PROGRESS_INTERVAL_MS) {
        Copy_ShowWritten(run, done);
        run.lastProgress = now;
    }
    return 1;
}

/* 1 when the target is a complete copy of the source, with the source's
 * times and attributes.  An existing target is kept whole until then (the
 * new-file engine writes beside it), so that a failure, a full disk or a
 * cancel leaves the old file as it was and nothing new behind.  A
 * read-only target is replaced only with clear set. */
extern "C" int WINAPI UtilsCopyFile(const char *target, const char *source, int clear,
                                    HWND box, int *cancel)
{
    DWORD attributes = GetFileAttributesA(source);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) ||
        lstrcmpiA(source, target) == 0)
        return 0;
    HANDLE in = CreateFileA(source, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                            OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, NULL);
    if (in == INVALID_HANDLE_VALUE)
        return 0;
    FILETIME created, accessed, written;
    BOOL haveTimes = GetFileTime(in, &created, &accessed, &written);
    UtilsNewFile *out = UtilsNewFileCreate(target, UTILS_NEWFILE_DIRECT_WHEN_NEW);
    int complete = 0;
    if (out) {
        CopyRun run = {source, target, box, cancel, GetTickCount() - COPY_PROGRESS_INTERVAL_MS, 0};
        if (box)
            Copy_Progress(box, "Copying %s\r\nto %s", source, target);
        if (UtilsNewFileCopy(out, in, Copy_Block, &run) &&
            (!haveTimes || SetFileTime(UtilsNewFileHandle(out), &created, &accessed, &written))) {
            Copy_ShowWritten(run, run.done);
            complete = UtilsNewFileCommit(out, NULL, attributes, clear);
        } else {
            UtilsNewFileDiscard(out, NULL);
        }
    }
    CloseHandle(in);
    return complete;
}
