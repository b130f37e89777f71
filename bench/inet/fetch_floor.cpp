/*
 * The fewest Win32 calls that fetch a URL to a file through WinINet:
 * InternetOpenA, InternetOpenUrlA, then InternetReadFile and WriteFile per
 * block.  What Wine's WinINet itself allows, beside urlget and curl.
 * Usage: bench_inet_floor <url> <file> <block bytes> <cache 0|1>; prints
 * the milliseconds taken.
 */
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>
#include <wininet.h>

int main(int argc, char **argv)
{
    if (argc != 5)
        return 2;
    DWORD block = (DWORD)atoi(argv[3]);
    DWORD flags = atoi(argv[4]) ? 0 : INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE;
    char *buffer = (char *)malloc(block);
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    HINTERNET session = InternetOpenA("QelInternet", INTERNET_OPEN_TYPE_DIRECT, NULL, NULL, 0);
    HINTERNET url = session ? InternetOpenUrlA(session, argv[1], NULL, 0, flags, 0) : NULL;
    HANDLE file = CreateFileA(argv[2], GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (buffer == NULL || url == NULL || file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD got, written;
    while (InternetReadFile(url, buffer, block, &got) && got > 0)
        if (!WriteFile(file, buffer, got, &written, NULL))
            return 1;
    CloseHandle(file);
    InternetCloseHandle(url);
    InternetCloseHandle(session);
    QueryPerformanceCounter(&end);
    printf("%.3f\n", (double)(end.QuadPart - start.QuadPart) * 1000.0 / (double)frequency.QuadPart);
    return 0;
}
