/*
 * UtilsCopyFile: copies one file in blocks, keeping the cancel box alive
 * and obeying the cancel flag, and gives the copy the source's times and
 * attributes.  Shows no message; the caller reports failures.
 */
#include "korvutil.h"
#include "korvfmt.h"

#define COPY_BLOCK_SIZE 16384
/* Progress text is redrawn at most this often: setting a window text costs
 * far more than copying a block. */
#define COPY_PROGRESS_INTERVAL_MS 50

static void Copy_Progress(HWND box, const char *format, ...)
{
    char text[2 * UTILS_PATH_SIZE + 64];
    va_list args;
    va_start(args, format);
    KorvFormatV(text, sizeof text, format, args);
    va_end(args);
    UtilsCancelBoxText(box, text);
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
    DWORD targetAttributes = INVALID_FILE_ATTRIBUTES;
    if (clear) {
        targetAttributes = GetFileAttributesA(target);
        if (targetAttributes != INVALID_FILE_ATTRIBUTES)
            SetFileAttributesA(target, FILE_ATTRIBUTE_NORMAL);
    }

    HANDLE in = CreateFileA(source, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                            OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, NULL);
    if (in == INVALID_HANDLE_VALUE) {
        if (targetAttributes != INVALID_FILE_ATTRIBUTES)
            SetFileAttributesA(target, targetAttributes);
        return 0;
    }
    FILETIME created, accessed, written;
    BOOL haveTimes = GetFileTime(in, &created, &accessed, &written);
    HANDLE out = CreateFileA(target, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, NULL);
    if (out == INVALID_HANDLE_VALUE) {
        /* Also the case of a target that is the source itself. */
        CloseHandle(in);
        if (targetAttributes != INVALID_FILE_ATTRIBUTES)
            SetFileAttributesA(target, targetAttributes);
        return 0;
    }

    if (box)
        Copy_Progress(box, "Copying %s\r\nto %s", source, target);
    char block[COPY_BLOCK_SIZE];
    unsigned __int64 total = 0;
    DWORD lastProgress = GetTickCount() - COPY_PROGRESS_INTERVAL_MS;
    bool complete = false;
    for (;;) {
        DWORD got, put;
        if (!ReadFile(in, block, sizeof block, &got, NULL))
            break;
        if (got > 0 && (!WriteFile(out, block, got, &put, NULL) || put != got))
            break;
        total += got;
        UtilsYield(box);
        if (cancel && *(volatile int *)cancel != CANCEL_RUNNING)
            break;
        DWORD now = GetTickCount();
        if (box && (got == 0 || now - lastProgress >= COPY_PROGRESS_INTERVAL_MS)) {
            Copy_Progress(box, "Copying %s\r\nto %s\r\n%u Kb written.", source, target,
                          (unsigned)(total / 1024));
            lastProgress = now;
        }
        if (got == 0) {
            complete = true;
            break;
        }
    }

    if (complete && haveTimes)
        SetFileTime(out, &created, &accessed, &written);
    CloseHandle(in);
    /* Closing can be where a full disk or a lost connection shows. */
    if (!CloseHandle(out))
        complete = false;
    if (!complete) {
        DeleteFileA(target);
        return 0;
    }
    SetFileAttributesA(target, attributes);
    return 1;
}
