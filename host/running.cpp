#include <windows.h>
#include <string.h>
#include <vector>
#include "korvnames.h"
#include "korvutil.h"
#include "running.h"

#define RUNNING_POLL_MS 50
#define RUNNING_NAME_SIZE 64

struct RunningThread {
    HANDLE thread;
    DWORD id;
    RunningKind kind;
    char name[RUNNING_NAME_SIZE];
};

/* Module-wide on purpose: the dispatcher and the host's boxes add to it
 * and the end of the host empties it, all on the host window thread. */
static std::vector<RunningThread> running;

/* Forgets the threads that have ended. */
static void Running_Prune(void)
{
    size_t kept = 0;
    for (const RunningThread &entry : running) {
        if (WaitForSingleObject(entry.thread, 0) == WAIT_TIMEOUT)
            running[kept++] = entry;
        else
            CloseHandle(entry.thread);
    }
    running.resize(kept);
}

void Running_Add(HANDLE thread, DWORD id, const char *name, RunningKind kind)
{
    Running_Prune();
    RunningThread entry = { thread, id, kind, "" };
    lstrcpynA(entry.name, name, sizeof entry.name);
    running.push_back(entry);
}

int Running_Commands(void)
{
    Running_Prune();
    int count = 0;
    for (const RunningThread &entry : running)
        count += entry.kind == RUNNING_COMMAND;
    return count;
}

/* A box waits for its user; closing it is what the user's Close does, and
 * lets the command finish: a display box's report ends (shell then ends
 * what it started), a dialog such as the calculator takes it as Cancel.
 * A message box, which has no Close, gets its last button: No, Cancel, or
 * its only OK. */
static BOOL CALLBACK Running_CloseBox(HWND window, LPARAM)
{
    char name[32];
    if (!IsWindowVisible(window) || !GetClassNameA(window, name, sizeof name))
        return TRUE;
    if (lstrcmpA(name, KORV_MSGBOX_CLASS) == 0)
        PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    else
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

/* Waits until the threads (all, or only the host's boxes) have ended or
 * the time is up; with cancel, their boxes are answered as Cancel
 * answers them, again and again. */
static void Running_Wait(DWORD timeout, bool cancel, bool boxesOnly)
{
    DWORD start = GetTickCount();
    for (;;) {
        Running_Prune();
        HANDLE handles[MAXIMUM_WAIT_OBJECTS - 1];
        DWORD count = 0;
        for (const RunningThread &entry : running) {
            if (boxesOnly && entry.kind != RUNNING_BOX)
                continue;
            if (cancel) {
                UtilsCancelBoxCancelThread(entry.id);
                EnumThreadWindows(entry.id, Running_CloseBox, 0);
            }
            if (count < sizeof handles / sizeof handles[0])
                handles[count++] = entry.thread;
        }
        if (count == 0 || GetTickCount() - start >= timeout)
            return;
        MsgWaitForMultipleObjects(count, handles, FALSE, RUNNING_POLL_MS, QS_ALLINPUT);
        Running_Serve();
    }
}

std::string Running_End(DWORD timeout)
{
    /* All at once, in one wait: one command that takes its time must not
     * use up the time of the others.  Their boxes are looked for again and
     * again: a command may open its report, or another question, on its
     * way out. */
    Running_Wait(timeout, true, false);
    std::string names;
    for (const RunningThread &entry : running) {
        if (entry.kind != RUNNING_COMMAND)
            continue;
        if (!names.empty())
            names += ", ";
        names += entry.name;
    }
    return names;
}

void Running_WaitBoxes(DWORD timeout)
{
    Running_Wait(timeout, false, true);
}
