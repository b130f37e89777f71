/*
 * The least a Win32 program does to copy a tree of small files with their
 * last-write times: per file one FindNextFile, an open of the source, a
 * creation of the target, one read and one write (and the read that finds
 * the end), the time set through the open target, and two closes.  No
 * questions, report, cancel box or checks.  bench/api/run.sh sets it
 * beside copy -d and cp -r to show what the calls alone cost under Wine.
 * Usage: bench_api_copy_floor <source directory> <new target directory>;
 * prints the milliseconds taken.
 */
#include <stdio.h>
#include <string.h>
#include <windows.h>

static char block[65536];

static bool Floor_Copy(const char *source, const char *target, const WIN32_FIND_DATAA &found)
{
    HANDLE in = CreateFileA(source, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (in == INVALID_HANDLE_VALUE)
        return false;
    HANDLE out = CreateFileA(target, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
    bool ok = out != INVALID_HANDLE_VALUE;
    DWORD got;
    while (ok && ReadFile(in, block, sizeof block, &got, NULL) && got > 0) {
        DWORD put;
        ok = WriteFile(out, block, got, &put, NULL) && put == got;
    }
    if (ok)
        SetFileTime(out, NULL, NULL, &found.ftLastWriteTime);
    CloseHandle(in);
    if (out != INVALID_HANDLE_VALUE)
        CloseHandle(out);
    return ok;
}

/* directory\name into out (MAX_PATH characters); false when too long. */
static bool Floor_Join(char *out, const char *directory, const char *name)
{
    size_t head = strlen(directory), tail = strlen(name);
    if (head + 1 + tail >= MAX_PATH)
        return false;
    memcpy(out, directory, head);
    out[head] = '\\';
    memcpy(out + head + 1, name, tail + 1);
    return true;
}

static bool Floor_Tree(const char *source, const char *target)
{
    char pattern[MAX_PATH];
    if (!CreateDirectoryA(target, NULL) || !Floor_Join(pattern, source, "*.*"))
        return false;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA(pattern, &found);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    bool ok = true;
    do {
        const char *name = found.cFileName;
        if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
            continue;
        char from[MAX_PATH], to[MAX_PATH];
        if (!Floor_Join(from, source, name) || !Floor_Join(to, target, name))
            ok = false;
        else if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            /* A directory link is a leaf: never entered, nor copied here. */
            ok = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || Floor_Tree(from, to);
        else
            ok = Floor_Copy(from, to, found);
    } while (ok && FindNextFileA(find, &found));
    FindClose(find);
    return ok;
}

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    bool ok = Floor_Tree(argv[1], argv[2]);
    QueryPerformanceCounter(&end);
    if (!ok)
        return 1;
    printf("%.3f\n", (double)(end.QuadPart - start.QuadPart) * 1000.0 / (double)frequency.QuadPart);
    return 0;
}
