/*
 * bench_search onecall FILE: puts the file's text into a display box in one
 *     DisplayBoxAddText and prints the milliseconds that took.
 * bench_search shell "LINE" FILE: runs the shell command as the host does
 *     and prints the milliseconds until its box holds as much text as the
 *     file's text makes in a box; the box is then closed.
 * bench_search pipe "LINE": runs the program of the line with its output
 *     into a pipe, as shell does, reads the pipe to its end and prints the
 *     milliseconds that took: the least a shell command can take.
 * bench_search text "LINE": runs a basic-library command and prints its
 *     display box's text once the box is ready (to check what a run did).
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <windows.h>
#include "korvcmd.h"
#include "korvutil.h"
#include "parse.h"

static double Now(void)
{
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * (double)counter.QuadPart / (double)frequency.QuadPart;
}

static bool ReadText(const char *path, std::string *text)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    text->assign(GetFileSize(file, NULL), '\0');
    DWORD got = 0;
    ReadFile(file, &(*text)[0], (DWORD)text->size(), &got, NULL);
    CloseHandle(file);
    return got == text->size();
}

/* The milliseconds of one DisplayBoxAddText of the text; the length the
 * box's text control reports then. */
static double OneCall_Add(const std::string &text, LRESULT *length)
{
    HWND box = DisplayBoxModeless(NULL, "Benchmark", NULL, DISPLAY_BUTTON_OK, NULL);
    if (box == NULL)
        return -1;
    double start = Now();
    int added = DisplayBoxAddText(box, text.c_str());
    double elapsed = Now() - start;
    *length = SendMessageA(GetDlgItem(box, 200), WM_GETTEXTLENGTH, 0, 0);
    DestroyWindow(box);
    return added ? elapsed : -1;
}

static int OneCall(const char *path)
{
    std::string text;
    LRESULT length;
    double elapsed;
    if (!ReadText(path, &text) || (elapsed = OneCall_Add(text, &length)) < 0)
        return 1;
    printf("%.3f\n", elapsed);
    return 0;
}

struct BoxSearch {
    HWND box;
};

static BOOL CALLBACK Bench_FindBox(HWND window, LPARAM parameter)
{
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    if (strcmp(name, "DisplayBoxWClass") == 0) {
        ((BoxSearch *)parameter)->box = window;
        return FALSE;
    }
    return TRUE;
}

static int Shell(const char *typed, const char *path)
{
    std::string expected;
    LRESULT bytes;
    if (!ReadText(path, &expected) || OneCall_Add(expected, &bytes) < 0)
        return 2;
    HMODULE api = LoadLibraryA("korvapi.dll");
    CommandRecord *record = (CommandRecord *)HeapAlloc(GetProcessHeap(), 0, sizeof *record);
    if (api == NULL || record == NULL || !ParseCommandLine(typed, record))
        return 2;
    CommandProc proc = (CommandProc)(void *)GetProcAddress(api, "Shell");
    double start = Now();
    DWORD threadId;
    HANDLE thread = CreateThread(NULL, 0, proc, record, 0, &threadId);
    BoxSearch search = { NULL };
    while (search.box == NULL && WaitForSingleObject(thread, 1) == WAIT_TIMEOUT)
        EnumThreadWindows(threadId, Bench_FindBox, (LPARAM)&search);
    /* The box is found as soon as it is made, before its text control. */
    HWND text = NULL;
    while ((text = GetDlgItem(search.box, 200)) == NULL && WaitForSingleObject(thread, 1) == WAIT_TIMEOUT)
        ;
    /* Looking every 10 ms costs the box's thread one message each time. */
    while (SendMessageA(text, WM_GETTEXTLENGTH, 0, 0) < bytes && WaitForSingleObject(thread, 10) == WAIT_TIMEOUT)
        ;
    double elapsed = Now() - start;
    LRESULT held = SendMessageA(text, WM_GETTEXTLENGTH, 0, 0);
    PostMessageA(search.box, WM_COMMAND, IDOK, 0);
    WaitForSingleObject(thread, INFINITE);
    if (held < bytes)
        return 1;
    printf("%.3f\n", elapsed);
    return 0;
}

static int Text(const char *typed)
{
    HMODULE api = LoadLibraryA("korvapi.dll");
    CommandRecord *record = (CommandRecord *)HeapAlloc(GetProcessHeap(), 0, sizeof *record);
    if (api == NULL || record == NULL || !ParseCommandLine(typed, record))
        return 2;
    char name[KORV_LINE_SIZE];
    FormExportName(record->argv[0], name, sizeof name);
    CommandProc proc = (CommandProc)(void *)GetProcAddress(api, name);
    if (proc == NULL)
        return 2;
    DWORD threadId;
    HANDLE thread = CreateThread(NULL, 0, proc, record, 0, &threadId);
    BoxSearch search = { NULL };
    HWND ok = NULL;
    while ((ok == NULL || !IsWindowEnabled(ok)) && WaitForSingleObject(thread, 10) == WAIT_TIMEOUT) {
        if (search.box == NULL)
            EnumThreadWindows(threadId, Bench_FindBox, (LPARAM)&search);
        ok = search.box ? FindWindowExA(search.box, NULL, "Button", "OK") : NULL;
    }
    HWND text = GetDlgItem(search.box, 200);
    std::string shown((size_t)SendMessageA(text, WM_GETTEXTLENGTH, 0, 0) + 1, '\0');
    SendMessageA(text, WM_GETTEXT, shown.size(), (LPARAM)&shown[0]);
    fputs(shown.c_str(), stdout);
    PostMessageA(search.box, WM_COMMAND, IDOK, 0);
    WaitForSingleObject(thread, INFINITE);
    return 0;
}

static int Pipe(const char *typed)
{
    HANDLE readEnd, writeEnd;
    SECURITY_ATTRIBUTES inherit = { sizeof inherit, NULL, TRUE };
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 65536))
        return 2;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION process;
    std::string line = typed;
    double start = Now();
    if (!CreateProcessA(NULL, &line[0], NULL, NULL, TRUE, 0, NULL, NULL, &startup, &process))
        return 2;
    CloseHandle(writeEnd);
    static char block[65536];
    DWORD got;
    while (ReadFile(readEnd, block, sizeof block, &got, NULL) && got > 0)
        ;
    double elapsed = Now() - start;
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    CloseHandle(readEnd);
    printf("%.3f\n", elapsed);
    return 0;
}

int main(int argc, char **argv)
{
    if (argc == 3 && strcmp(argv[1], "text") == 0)
        return Text(argv[2]);
    if (argc == 3 && strcmp(argv[1], "onecall") == 0)
        return OneCall(argv[2]);
    if (argc == 3 && strcmp(argv[1], "pipe") == 0)
        return Pipe(argv[2]);
    if (argc == 4 && strcmp(argv[1], "shell") == 0)
        return Shell(argv[2], argv[3]);
    return 2;
}
