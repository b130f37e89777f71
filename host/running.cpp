#include <windows.h>
#include <vector>
#include "korvutil.h"
#include "running.h"

#include "korvnames.h"
#define RUNNING_POLL_MS 50

struct RunningCommand {
    HANDLE thread;
    DWORD id;
};

/* Module-wide on purpose: the dispatcher adds to it and the end of the
 * host empties it, both on the host window thread. */
static std::vector<RunningCommand> running;

/* Forgets the threads that have ended. */
static void Running_Prune(void)
{
    size_t kept = 0;
    for (const RunningCommand &command : running) {
        if (WaitForSingleObject(command.thread, 0) == WAIT_TIMEOUT)
            running[kept++] = command;
        else
            CloseHandle(command.thread);
    }
    running.resize(kept);
}

void Running_Add(HANDLE thread, DWORD id)
{
    Running_Prune();
    running.push_back({ thread, id });
}

/* A display box waits for its user; closing it is what the user's Close
 * does, and lets the command finish. */
static BOOL CALLBACK Running_CloseDisplayBox(HWND window, LPARAM)
{
    char name[sizeof KORV_DISPLAYBOX_CLASS + 1];
    if (GetClassNameA(window, name, sizeof name) && lstrcmpA(name, KORV_DISPLAYBOX_CLASS) == 0)
        PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    return TRUE;
}

static void Running_Serve(void)
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

/* Stops one command and waits for it, until the deadline.  Its boxes are
 * looked for again and again: a command may open its report, or another
 * question, on its way out. */
static void Running_Stop(const RunningCommand &command, DWORD start, DWORD timeout)
{
    while (GetTickCount() - start < timeout) {
        UtilsCancelBoxCancelThread(command.id);
        EnumThreadWindows(command.id, Running_CloseDisplayBox, 0);
        if (MsgWaitForMultipleObjects(1, &command.thread, FALSE, RUNNING_POLL_MS, QS_ALLINPUT)
            == WAIT_OBJECT_0)
            return;
        Running_Serve();
    }
}

int Running_End(DWORD timeout)
{
    /* One command at a time: stopped together, several commands open
     * their reports at the same moment, and Wine's rich-edit control can
     * fail an assertion when two threads create one at once. */
    DWORD start = GetTickCount();
    for (;;) {
        Running_Prune();
        if (running.empty())
            return 1;
        if (GetTickCount() - start >= timeout)
            return 0;
        Running_Stop(running.front(), start, timeout);
    }
}
