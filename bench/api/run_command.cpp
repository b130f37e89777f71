/*
 * Runs one basic-library command as the host does and prints how many
 * milliseconds passed until its report was ready (its display box filled
 * and enabled) or, for a quiet command, until it ended.  The box is then
 * closed with OK.  Usage: bench_api_command "<typed line>" [<library>]
 * (the basic library unless another command library is named).
 */
#include <stdio.h>
#include <string.h>
#include <windows.h>
#include "korvcmd.h"
#include "parse.h"

struct BoxSearch {
    HWND box;
};

static BOOL CALLBACK Bench_FindReadyBox(HWND window, LPARAM parameter)
{
    /* The class first: it costs the server nothing, while looking through
     * the cancel box's children every millisecond made a 10,000-file copy
     * about 4% slower than it is. */
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    if (strcmp(name, "DisplayBoxWClass") != 0)
        return TRUE;
    /* Visible too: a box opened before the work (reconcile's) is made with
     * its buttons enabled and shown once they are disabled. */
    HWND ok = FindWindowExA(window, NULL, "Button", "OK");
    if (ok != NULL && IsWindowEnabled(ok) && IsWindowVisible(window)) {
        ((BoxSearch *)parameter)->box = window;
        return FALSE;
    }
    return TRUE;
}

int main(int argc, char **argv)
{
    if (argc != 2 && argc != 3)
        return 2;
    HMODULE api = LoadLibraryA(argc == 3 ? argv[2] : "korvapi.dll");
    CommandRecord *record = (CommandRecord *)HeapAlloc(GetProcessHeap(), 0, sizeof *record);
    if (api == NULL || record == NULL || !ParseCommandLine(argv[1], record))
        return 2;
    char name[KORV_LINE_SIZE];
    FormExportName(record->argv[0], name, sizeof name);
    CommandProc proc = (CommandProc)(void *)GetProcAddress(api, name);
    if (proc == NULL)
        return 2;

    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    DWORD threadId;
    HANDLE thread = CreateThread(NULL, 0, proc, record, 0, &threadId);
    BoxSearch search = { NULL };
    while (search.box == NULL && WaitForSingleObject(thread, 1) == WAIT_TIMEOUT)
        EnumThreadWindows(threadId, Bench_FindReadyBox, (LPARAM)&search);
    QueryPerformanceCounter(&end);
    if (search.box)
        PostMessageA(search.box, WM_COMMAND, IDOK, 0);
    WaitForSingleObject(thread, INFINITE);
    printf("%.3f\n", (double)(end.QuadPart - start.QuadPart) * 1000.0 / (double)frequency.QuadPart);
    return 0;
}
