/*
 * Runs one grep command as the host does and prints how many milliseconds
 * passed until its display box was ready (filled and its OK enabled), and
 * how many matching lines the box lists, so that the run can be checked
 * against its peer's.  The box is then closed.
 * Usage: bench_grep_command "<typed line>"
 */
#include <stdio.h>
#include <string.h>
#include <string>
#include <windows.h>
#include "korvcmd.h"
#include "korvutil.h"
#include "parse.h"

struct ReadyBox {
    HWND box;
};

static BOOL CALLBACK Bench_ReadyBox(HWND window, LPARAM parameter)
{
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    if (strcmp(name, "DisplayBoxWClass") != 0)
        return TRUE;
    HWND ok = FindWindowExA(window, NULL, "Button", "OK");
    if (ok == NULL || !IsWindowEnabled(ok) || !IsWindowVisible(window))
        return TRUE;
    ((ReadyBox *)parameter)->box = window;
    return FALSE;
}

static BOOL CALLBACK Bench_BoxText(HWND child, LPARAM parameter)
{
    char name[64] = "";
    GetClassNameA(child, name, sizeof name);
    if (_strnicmp(name, "RichEdit", 8) != 0)
        return TRUE;
    /* Room for a full box with every line end read as CR LF (the control
     * counts a line end as one character in WM_GETTEXTLENGTH). */
    std::string &text = *(std::string *)parameter;
    text.resize(2 * DISPLAY_TEXT_LIMIT + 1);
    text.resize((size_t)SendMessageA(child, WM_GETTEXT, text.size(), (LPARAM)&text[0]));
    return FALSE;
}

/* The box's text once the search has ended (its last line, the count of
 * files searched, is in), or empty. */
static std::string Bench_FinalText(HWND box)
{
    std::string text;
    EnumChildWindows(box, Bench_BoxText, (LPARAM)&text);
    size_t last = text.rfind(" files searched\r\n");
    return last != std::string::npos && last + 17 == text.size() ? text : std::string();
}

int main(int argc, char **argv)
{
    HMODULE library = LoadLibraryA("korvgrep.dll");
    CommandRecord *record = (CommandRecord *)HeapAlloc(GetProcessHeap(), 0, sizeof *record);
    if (argc != 2 || library == NULL || record == NULL || !ParseCommandLine(argv[1], record))
        return 2;
    CommandProc grep = (CommandProc)(void *)GetProcAddress(library, "Grep");
    if (grep == NULL)
        return 2;

    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    DWORD threadId;
    HANDLE thread = CreateThread(NULL, 0, grep, record, 0, &threadId);
    std::string text;
    ReadyBox ready = { NULL };
    /* The box is shown with its buttons enabled for a moment before the
     * search disables them: only its last line says that it has ended. */
    while (text.empty() && WaitForSingleObject(thread, 1) == WAIT_TIMEOUT) {
        ready.box = NULL;
        EnumThreadWindows(threadId, Bench_ReadyBox, (LPARAM)&ready);
        if (ready.box)
            text = Bench_FinalText(ready.box);
    }
    QueryPerformanceCounter(&end);

    int lines = -1;
    if (ready.box) {
        lines = 0;
        for (size_t at = text.find("\nLine "); at != std::string::npos; at = text.find("\nLine ", at + 1))
            lines++;
        PostMessageA(ready.box, WM_COMMAND, IDOK, 0);
    }
    WaitForSingleObject(thread, INFINITE);
    printf("%.3f %d\n", (double)(end.QuadPart - start.QuadPart) * 1000.0 / (double)frequency.QuadPart, lines);
    return 0;
}
