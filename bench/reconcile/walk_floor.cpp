/*
 * The least that any Win32 program comparing two unchanged trees must do:
 * enumerate both trees once (FindFirstFileA, FindNextFileA, FindClose per
 * directory), with nothing else.  Prints the milliseconds it took.
 * Usage: bench_reconcile_floor <source directory> <destination directory>
 */
#include <stdio.h>
#include <string.h>
#include <windows.h>

static long Floor_Walk(const char *directory)
{
    char pattern[MAX_PATH];
    snprintf(pattern, sizeof pattern, "%s\\*.*", directory);
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(pattern, &data);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    long entries = 0;
    do {
        if (strcmp(data.cFileName, ".") == 0 || strcmp(data.cFileName, "..") == 0)
            continue;
        entries++;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            char child[MAX_PATH];
            snprintf(child, sizeof child, "%s\\%s", directory, data.cFileName);
            entries += Floor_Walk(child);
        }
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return entries;
}

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    long entries = Floor_Walk(argv[1]) + Floor_Walk(argv[2]);
    QueryPerformanceCounter(&end);
    if (entries == 0)
        return 1;
    printf("%.3f\n", (double)(end.QuadPart - start.QuadPart) * 1000.0 / (double)frequency.QuadPart);
    return 0;
}
