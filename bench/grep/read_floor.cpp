/*
 * The least a Win32 search of a folder's files must do: find them, open
 * each, read it in the blocks grep reads, close it.  Prints milliseconds.
 * Usage: bench_grep_read_floor "<folder>\*"
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const DWORD block = 256 * 1024;
    char *buffer = (char *)malloc(block);
    char path[MAX_PATH];
    const char *slash = strrchr(argv[1], '\\');
    if (buffer == NULL || slash == NULL)
        return 2;
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    WIN32_FIND_DATAA find;
    HANDLE listing = FindFirstFileA(argv[1], &find);
    if (listing != INVALID_HANDLE_VALUE) do {
        if (find.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        _snprintf(path, sizeof path, "%.*s\\%s", (int)(slash - argv[1]), argv[1], find.cFileName);
        HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                                  FILE_FLAG_SEQUENTIAL_SCAN, NULL);
        DWORD got;
        while (file != INVALID_HANDLE_VALUE && ReadFile(file, buffer, block, &got, NULL) && got > 0)
            ;
        CloseHandle(file);
    } while (FindNextFileA(listing, &find));
    FindClose(listing);
    QueryPerformanceCounter(&end);
    printf("%.3f\n", (double)(end.QuadPart - start.QuadPart) * 1000.0 / (double)frequency.QuadPart);
    return 0;
}
