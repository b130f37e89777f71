/*
 * bench_copyfile <source> <target> <runs>: copies the source with
 * UtilsCopyFile the way a command does, with a cancel box that it keeps
 * alive, and prints the median time of one copy in milliseconds.
 */
#include <stdio.h>
#include <stdlib.h>
#include <algorithm>
#include <vector>
#include "korvutil.h"

int main(int argc, char **argv)
{
    if (argc != 4)
        return 2;
    int runs = atoi(argv[3]);
    int flag = 0;
    HWND box = UtilsCancelBox(NULL, "Copy", "", &flag);
    if (box == NULL)
        return 1;
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> times;
    for (int i = 0; i < runs; i++) {
        DeleteFileA(argv[2]);
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        int ok = UtilsCopyFile(argv[2], argv[1], 0, box, &flag);
        QueryPerformanceCounter(&end);
        if (!ok)
            return 1;
        times.push_back((double)(end.QuadPart - start.QuadPart) * 1000.0 / (double)frequency.QuadPart);
    }
    UtilsCancelBoxDestroy(box);
    std::sort(times.begin(), times.end());
    printf("%.3f\n", times[times.size() / 2]);
    return 0;
}
