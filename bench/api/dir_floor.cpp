/*
 * The least a Win32 program does to list a tree as dir -d does: one
 * FindFirstFile / FindNextFile pass over each directory, every entry
 * counted and its size summed, each subdirectory (never a directory link)
 * listed after the directory that holds it.  No report or cancel box.
 * bench/api/run.sh adds the fewest calls that put dir -d's box into a
 * rich-edit control to it, as the floor of dir -d.
 * Usage: bench_api_dir_floor <directory>; prints the milliseconds taken.
 */
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>
#include <windows.h>

struct Listed {
    unsigned long long entries, bytes;
};

/* Lists one directory in a single pass, appending its subdirectories to
 * pending. */
static bool Floor_List(const std::string &directory, std::vector<std::string> &pending, Listed *listed)
{
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((directory + "\\*.*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    do {
        listed->entries++;
        listed->bytes += ((unsigned long long)found.nFileSizeHigh << 32) | found.nFileSizeLow;
        const char *name = found.cFileName;
        bool dots = strcmp(name, ".") == 0 || strcmp(name, "..") == 0;
        if (!dots && (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            pending.push_back(directory + "\\" + name);
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return true;
}

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    std::vector<std::string> pending(1, argv[1]);
    Listed listed = {};
    for (size_t next = 0; next < pending.size(); next++)
        if (!Floor_List(pending[next], pending, &listed))
            return 1;
    QueryPerformanceCounter(&end);
    if (listed.entries < 2)
        return 1;
    printf("%.3f\n", (double)(end.QuadPart - start.QuadPart) * 1000.0 / (double)frequency.QuadPart);
    return 0;
}
