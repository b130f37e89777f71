/*
 * Runs one command as the host does and prints how many milliseconds passed
 * until its report was shown (its display box filled, enabled and its text
 * painted) or, for a quiet command, until it ended.  The box is then closed
 * with OK.  Usage: bench_api_command "<typed line>" [<library>] (the basic
 * library unless another command library is named).
 *
 * The command's thread is watched from inside, by a hook on the messages it
 * is sent, not by looking at its windows from here: under Wine, asking for a
 * thread's windows every millisecond while its rich-edit control takes a
 * large text made the fill five to fourteen times slower than it is.
 */
#include <stdio.h>
#include <string.h>
#include <windows.h>
#include "korvcmd.h"
#include "parse.h"

#define BENCH_DISPLAY_CLASS "DisplayBoxWClass"
#define BENCH_DISPLAY_TEXT  200

/* Set on the command's thread by the hook, read here once it is signalled. */
static struct {
    HANDLE ready;       /* signalled when a box is ready */
    HWND box;
} watch;

static bool Bench_IsBox(HWND window)
{
    char name[sizeof BENCH_DISPLAY_CLASS + 1] = "";
    return window != NULL && GetClassNameA(window, name, sizeof name) != 0 &&
           strcmp(name, BENCH_DISPLAY_CLASS) == 0;
}

/* A box is ready when its OK button is enabled while the box is visible:
 * a modeless box's OK is enabled once its text is in (a box opened before
 * the work, as reconcile's, is made with OK enabled and shown once it is
 * disabled); a modal box is shown, with OK enabled, once its text is in. */
static void Bench_Look(HWND window, UINT message, WPARAM wParam)
{
    HWND box = NULL;
    if (message == WM_ENABLE && wParam && GetDlgCtrlID(window) == IDOK)
        box = GetParent(window);
    else if (message == WM_SHOWWINDOW && wParam)
        box = window;
    if (box == NULL || !Bench_IsBox(box))
        return;
    HWND ok = GetDlgItem(box, IDOK);
    if (ok != NULL && IsWindowEnabled(ok) && IsWindowVisible(box)) {
        watch.box = box;
        SetEvent(watch.ready);
    }
}

static LRESULT CALLBACK Bench_WatchSent(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPRETSTRUCT *sent = (const CWPRETSTRUCT *)lParam;
    if (code == HC_ACTION && watch.box == NULL)
        Bench_Look(sent->hwnd, sent->message, sent->wParam);
    return CallNextHookEx(NULL, code, wParam, lParam);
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
    watch.ready = CreateEventA(NULL, TRUE, FALSE, NULL);
    if (proc == NULL || watch.ready == NULL)
        return 2;

    DWORD threadId;
    HANDLE thread = CreateThread(NULL, 0, proc, record, CREATE_SUSPENDED, &threadId);
    if (thread == NULL)
        return 2;
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROCRET, Bench_WatchSent, NULL, threadId);
    if (hook == NULL)
        return 2;

    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    ResumeThread(thread);
    HANDLE ends[2] = { watch.ready, thread };
    DWORD which = WaitForMultipleObjects(2, ends, FALSE, INFINITE);
    if (which == WAIT_OBJECT_0) {
        /* Shown means painted too: the text control has nothing left to
         * draw.  Its thread paints once it waits for the user. */
        HWND text = GetDlgItem(watch.box, BENCH_DISPLAY_TEXT);
        while (IsWindow(text) && GetUpdateRect(text, NULL, FALSE) &&
               WaitForSingleObject(thread, 1) == WAIT_TIMEOUT)
            ;
    }
    QueryPerformanceCounter(&end);
    UnhookWindowsHookEx(hook);
    if (watch.box)
        PostMessageA(watch.box, WM_COMMAND, IDOK, 0);
    WaitForSingleObject(thread, INFINITE);
    printf("%.3f\n", (double)(end.QuadPart - start.QuadPart) * 1000.0 / (double)frequency.QuadPart);
    return 0;
}
