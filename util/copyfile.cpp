/*
 * UtilsCopyFile: copies one file in blocks, keeping the cancel box alive
 * and obeying the cancel flag, and gives the copy the source's times and
 * attributes.  Shows no message; the caller reports failures.
 */
#include "korvutil.h"
#include "korvfmt.h"

/* Blocks of 64 KiB: under Wine each read and write costs a fixed few
 * microseconds on top of the data, and 16 KiB blocks leave a copy at well
 * under half the speed of the system's own cp. */
#define COPY_BLOCK_SIZE 65536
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

/* Copies block by block until the end of the source: true when all of
 * it was written, false after a read or write failure or a cancel. */
static bool Copy_Blocks(HANDLE in, HANDLE out, char *block, const char *source,
                        const char *target, HWND box, int *cancel)
{
    unsigned __int64 total = 0;
    DWORD lastProgress = GetTickCount() - COPY_PROGRESS_INTERVAL_MS;
    for (;;) {
        DWORD got, put;
        if (!ReadFile(in, block, COPY_BLOCK_SIZE, &got, NULL))
            return false;
        if (got > 0 && (!WriteFile(out, block, got, &put, NULL) || put != got))
            return false;
        total += got;
        UtilsYield(box);
        if (cancel && *(volatile int *)cancel != CANCEL_RUNNING)
            return false;
        DWORD now = GetTickCount();
        if (box && (got == 0 || now - lastProgress >= COPY_PROGRESS_INTERVAL_MS)) {
            Copy_Progress(box, "Copying %s\r\nto %s\r\n%u Kb written.", source, target,
                          (unsigned)(total / 1024));
            lastProgress = now;
        }
        if (got == 0)
            return true;
    }
}

/* 1 when the target is a complete copy of the source.  With clear set, the
 * target's attributes are cleared first so that a read-only target can be
 * replaced (and put back when it cannot be created after all).  Every
 * failure after the target was created, and a cancel, deletes it. */
extern "C" int WINAPI UtilsCopyFile(const char *target, const char *source, int clear,
                                    HWND box, int *cancel)
{
    DWORD attributes = GetFileAttributesA(source);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return 0;
    char *block = (char *)HeapAlloc(GetProcessHeap(), 0, COPY_BLOCK_SIZE);
    if (block == NULL)
        return 0;
    DWORD targetAttributes = INVALID_FILE_ATTRIBUTES;
    if (clear) {
        targetAttributes = GetFileAttributesA(target);
        if (targetAttributes != INVALID_FILE_ATTRIBUTES)
            SetFileAttributesA(target, FILE_ATTRIBUTE_NORMAL);
    }

    FILETIME created, accessed, written;
    BOOL haveTimes = FALSE;
    HANDLE out = INVALID_HANDLE_VALUE;
    HANDLE in = CreateFileA(source, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                            OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, NULL);
    if (in != INVALID_HANDLE_VALUE) {
        haveTimes = GetFileTime(in, &created, &accessed, &written);
        /* Not shared: this also refuses a target that is the source. */
        out = CreateFileA(target, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    }

    bool complete = false;
    if (out == INVALID_HANDLE_VALUE) {
        if (targetAttributes != INVALID_FILE_ATTRIBUTES)
            SetFileAttributesA(target, targetAttributes);
    } else {
        if (box)
            Copy_Progress(box, "Copying %s\r\nto %s", source, target);
        complete = Copy_Blocks(in, out, block, source, target, box, cancel);
        if (complete && haveTimes)
            SetFileTime(out, &created, &accessed, &written);
        /* Closing can be where a full disk or a lost connection shows. */
        if (!CloseHandle(out))
            complete = false;
        if (complete)
            SetFileAttributesA(target, attributes);
        else
            DeleteFileA(target);
    }
    if (in != INVALID_HANDLE_VALUE)
        CloseHandle(in);
    HeapFree(GetProcessHeap(), 0, block);
    return complete;
}
