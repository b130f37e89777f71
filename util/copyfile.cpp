/*
 * UtilsCopyFile: copies one file in blocks, keeping the cancel box alive
 * and obeying the cancel flag, and gives the copy the source's times and
 * attributes.  Shows no message; the caller reports failures.
 */
#include <stdio.h>
#include <string.h>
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

/* A new file in the target's folder for the copy to be written to before
 * it takes the target's place; its name in *temporary. */
static HANDLE Copy_CreateBeside(const char *target, char *temporary)
{
    const char *slash = strrchr(target, '\\');
    size_t directory = slash ? (size_t)(slash - target) : 0;
    /* "~kc1234.tmp", or "~1234" where a longer name would not fit. */
    bool roomy = directory + 12 < UTILS_PATH_SIZE;
    if (directory + 6 >= UTILS_PATH_SIZE)
        return INVALID_HANDLE_VALUE;
    DWORD seed = GetTickCount() ^ (GetCurrentThreadId() << 12);
    for (DWORD i = 0; i < 64; i++) {
        _snprintf(temporary, UTILS_PATH_SIZE, roomy ? "%.*s~kc%04X.tmp" : "%.*s~%04X",
                  (int)(slash ? directory + 1 : 0), target, (unsigned)((seed + i * 40503u) & 0xFFFF));
        temporary[UTILS_PATH_SIZE - 1] = '\0';
        HANDLE out = CreateFileA(temporary, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
        DWORD error = GetLastError();
        if (out != INVALID_HANDLE_VALUE || (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS))
            return out;
    }
    return INVALID_HANDLE_VALUE;
}

/* 1 when the target is a complete copy of the source.  An existing target
 * is kept whole until then: the copy is written beside it under a
 * temporary name and takes its place only once complete, so that a
 * failure, a full disk or a cancel leaves the old file as it was.  A
 * read-only target is replaced only with clear set (it loses the attribute
 * just for the exchange).  Every failure, and a cancel, deletes what was
 * written. */
extern "C" int WINAPI UtilsCopyFile(const char *target, const char *source, int clear,
                                    HWND box, int *cancel)
{
    DWORD attributes = GetFileAttributesA(source);
    if (attributes == INVALID_FILE_ATTRIBUTES || lstrcmpiA(source, target) == 0)
        return 0;
    DWORD targetAttributes = GetFileAttributesA(target);
    bool replacing = targetAttributes != INVALID_FILE_ATTRIBUTES;
    if (replacing && ((targetAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
                      ((targetAttributes & FILE_ATTRIBUTE_READONLY) && !clear)))
        return 0;
    char *block = (char *)HeapAlloc(GetProcessHeap(), 0, COPY_BLOCK_SIZE);
    if (block == NULL)
        return 0;

    FILETIME created, accessed, written;
    BOOL haveTimes = FALSE;
    char temporary[UTILS_PATH_SIZE];
    const char *writtenTo = replacing ? temporary : target;
    HANDLE out = INVALID_HANDLE_VALUE;
    HANDLE in = CreateFileA(source, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                            OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, NULL);
    if (in != INVALID_HANDLE_VALUE) {
        haveTimes = GetFileTime(in, &created, &accessed, &written);
        out = replacing ? Copy_CreateBeside(target, temporary)
                        : CreateFileA(target, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
    }

    bool complete = false;
    if (out != INVALID_HANDLE_VALUE) {
        if (box)
            Copy_Progress(box, "Copying %s\r\nto %s", source, target);
        complete = Copy_Blocks(in, out, block, source, target, box, cancel);
        if (complete && haveTimes)
            SetFileTime(out, &created, &accessed, &written);
        /* Closing can be where a full disk or a lost connection shows. */
        if (!CloseHandle(out))
            complete = false;
        if (complete && replacing) {
            bool readOnly = (targetAttributes & FILE_ATTRIBUTE_READONLY) != 0;
            if (readOnly)
                SetFileAttributesA(target, targetAttributes & ~FILE_ATTRIBUTE_READONLY);
            complete = MoveFileExA(temporary, target, MOVEFILE_REPLACE_EXISTING) != 0;
            if (!complete && readOnly)
                SetFileAttributesA(target, targetAttributes);
        }
        if (complete)
            SetFileAttributesA(target, attributes);
        else
            DeleteFileA(writtenTo);
    }
    if (in != INVALID_HANDLE_VALUE)
        CloseHandle(in);
    HeapFree(GetProcessHeap(), 0, block);
    return complete;
}
