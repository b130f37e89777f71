/*
 * bench_display addtext|bufset LINES: fills a visible display box with
 * LINES lines of 65 characters (63 and CR LF), either by one
 * DisplayBoxAddText per line or by DisplayBufAddText per line and one
 * DisplayBufSetText, and prints the milliseconds until the box, enabled as
 * a command enables it once its text is in, has drawn it.
 * bench_display listing: the report dir -d shows for 50,000 files, line by
 * line into a display buffer and then into the box, as dir -d does; prints
 * the milliseconds until the box has drawn it.
 * bench_display opened FILE: the least a command that shows a file does:
 * opens a display box, puts the file's text in with one DisplayBoxAddText,
 * enables the box and draws it; prints the milliseconds from the opening.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "korvutil.h"
#include "listing.h"

static double Now(void)
{
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * (double)counter.QuadPart / (double)frequency.QuadPart;
}

/* The dir -d report from its lines to a drawn box. */
static int Bench_Listing(void)
{
    std::vector<std::string> lines = Bench_ListingLines();
    size_t expected = Bench_BoxText(lines).size();
    HWND box = DisplayBoxModeless(NULL, "Benchmark", NULL, 1, NULL);
    DisplayBuf *buf = DisplayBufAllocate();
    if (box == NULL || buf == NULL)
        return 1;
    UpdateWindow(box);
    double start = Now();
    for (const std::string &line : lines)
        DisplayBufAddText(buf, line.c_str());
    if (!DisplayBufSetText(box, buf, 1))
        return 1;
    DisplayBoxModelessEnable(box);
    UpdateWindow(box);
    double elapsed = Now() - start;
    LRESULT length = SendMessageA(GetDlgItem(box, 200), WM_GETTEXTLENGTH, 0, 0);
    DestroyWindow(box);
    if ((size_t)length != expected)
        return 1;
    printf("%.3f\n", elapsed);
    return 0;
}

/* A file from its opening to a drawn box. */
static int Bench_Opened(const char *path)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    std::string text(GetFileSize(file, NULL), '\0');
    DWORD got = 0;
    BOOL read = ReadFile(file, &text[0], (DWORD)text.size(), &got, NULL);
    CloseHandle(file);
    if (!read || got != text.size())
        return 1;
    double start = Now();
    HWND box = DisplayBoxModeless(NULL, "Benchmark", NULL, 1, NULL);
    if (box == NULL || !DisplayBoxAddText(box, text.c_str()))
        return 1;
    DisplayBoxModelessEnable(box);
    UpdateWindow(box);
    double elapsed = Now() - start;
    DestroyWindow(box);
    printf("%.3f\n", elapsed);
    return 0;
}

int main(int argc, char **argv)
{
    if (argc == 2 && strcmp(argv[1], "listing") == 0)
        return Bench_Listing();
    if (argc == 3 && strcmp(argv[1], "opened") == 0)
        return Bench_Opened(argv[2]);
    if (argc != 3)
        return 2;
    bool byLine = strcmp(argv[1], "addtext") == 0;
    int lines = atoi(argv[2]);
    char line[80];
    HWND box = DisplayBoxModeless(NULL, "Benchmark", NULL, 1, NULL);
    if (box == NULL)
        return 1;

    double start = Now();
    int added = 0;
    if (byLine) {
        for (int i = 0; i < lines; i++) {
            _snprintf(line, sizeof line, "%06d the quick brown fox jumps over the lazy dog 0123456789 a\r\n", i);
            line[sizeof line - 1] = '\0';
            added += DisplayBoxAddText(box, line);
        }
    } else {
        DisplayBuf *buf = DisplayBufAllocate();
        for (int i = 0; buf && i < lines; i++) {
            _snprintf(line, sizeof line, "%06d the quick brown fox jumps over the lazy dog 0123456789 a\r\n", i);
            line[sizeof line - 1] = '\0';
            added += DisplayBufAddText(buf, line);
        }
        if (buf == NULL || !DisplayBufSetText(box, buf, 1))
            return 1;
    }
    DisplayBoxModelessEnable(box);
    UpdateWindow(box);
    double elapsed = Now() - start;
    LRESULT length = SendMessageA(GetDlgItem(box, 200), WM_GETTEXTLENGTH, 0, 0);
    DestroyWindow(box);
    if (added != lines || length != (LRESULT)lines * 65)
        return 1;
    printf("%.3f\n", elapsed);
    return 0;
}
