/*
 * The least that any Win32 program listing or comparing trees must do:
 * enumerate each tree once (FindFirstFileA, FindNextFileA, FindClose per
 * directory, never into a directory link), with nothing else.  Prints the
 * milliseconds it took.  Two unchanged trees are the floor of reconcile,
 * one tree that of dir -d's walk.
 * Usage: bench_reconcile_floor <directory>...
 */
#include <stdio.h>
#include <string.h>
#include <windows.h>

static long long Floor_Walk(const char *directory)
{
    char pattern[MAX_PATH];
    if (snprintf(pattern, sizeof pattern, "%s\\*.*", directory) >= (int)sizeof pattern)
        return 0;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(pattern, &data);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    long long entries = 0;
    do {
        if (strcmp(data.cFileName, ".") == 0 || strcmp(data.cFileName, "..") == 0)
            continue;
        entries++;
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            !(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            char child[MAX_PATH];
            if (snprintf(child, sizeof child, "%s\\%s", directory, data.cFileName) < (int)sizeof child)
                entries += Floor_Walk(child);
        }
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return entries;
}

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    long long entries = 0;
    for (int i = 1; i < argc; i++)
        entries += Floor_Walk(argv[i]);
    QueryPerformanceCounter(&end);
    if (entries == 0)
        return 1;
    printf("%.3f\n", (double)(end.QuadPart - start.QuadPart) * 1000.0 / (double)frequency.QuadPart);
    return 0;
}
