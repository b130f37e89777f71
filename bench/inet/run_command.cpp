/*
 * Runs one korvinet command (urlget or ftpget to a file) as the host does
 * and prints how many milliseconds passed until its thread ended (or until
 * the message that says what it did came up, which is then answered), or
 * -1 when it did not end with 0.  Usage: bench_inet_command "<typed line>"
 */
#include <stdio.h>
#include <windows.h>
#include "korvcmd.h"
#include "parse.h"

/* The command's message box (ftpget's "... bytes of ... were written"),
 * answered with OK; true when there was one. */
static BOOL CALLBACK Bench_AnswerMessage(HWND window, LPARAM found)
{
    char caption[64] = "";
    GetWindowTextA(window, caption, sizeof caption);
    if (IsWindowVisible(window) && lstrcmpA(caption, "Korvex Internet") == 0) {
        PostMessageA(window, WM_COMMAND, IDOK, 0);
        *(bool *)found = true;
    }
    return TRUE;
}

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    HMODULE library = LoadLibraryA("korvinet.dll");
    CommandRecord *record = (CommandRecord *)HeapAlloc(GetProcessHeap(), 0, sizeof *record);
    if (library == NULL || record == NULL || !ParseCommandLine(argv[1], record))
        return 2;
    char name[KORV_LINE_SIZE];
    FormExportName(record->argv[0], name, sizeof name);
    CommandProc command = (CommandProc)(void *)GetProcAddress(library, name);
    if (command == NULL)
        return 2;

    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    DWORD id;
    HANDLE thread = CreateThread(NULL, 0, command, record, 0, &id);
    bool answered = false;
    while (WaitForSingleObject(thread, 5) == WAIT_TIMEOUT) {
        bool found = false;
        EnumThreadWindows(id, Bench_AnswerMessage, (LPARAM)&found);
        if (found && !answered)
            QueryPerformanceCounter(&end);
        answered = answered || found;
    }
    if (!answered)
        QueryPerformanceCounter(&end);
    DWORD exitCode = 1;
    GetExitCodeThread(thread, &exitCode);
    if (exitCode != 0) {
        printf("-1\n");
        return 1;
    }
    printf("%.3f\n", (double)(end.QuadPart - start.QuadPart) * 1000.0 / (double)frequency.QuadPart);
    return 0;
}
