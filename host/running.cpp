#include <windows.h>
#include <string.h>
#include <vector>
#include "korvnames.h"
#include "korvutil.h"
#include "parse.h"
#include "running.h"

#define RUNNING_POLL_MS 50
#define RUNNING_NAME_SIZE 64
#define RUNNING_STOP_MS 10000       /* how long stop N waits before it says so */

struct RunningThread {
    HANDLE thread;
    DWORD id;
    RunningKind kind;
    char name[RUNNING_NAME_SIZE];
    int number;                     /* the job's number for jobs and stop */
    std::string line;               /* as typed, passwords masked */
    std::string library;
    DWORD started;                  /* tick count */
    DWORD stopAsked;                /* tick count of stop N; 0: none */
};

/* The number of the next command, counted from 1 for the host's life. */
static int nextNumber = 1;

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

void Running_Add(HANDLE thread, DWORD id, const char *name, RunningKind kind, const char *line,
                 const char *library)
{
    Running_Prune();
    RunningThread entry;
    entry.thread = thread;
    entry.id = id;
    entry.kind = kind;
    lstrcpynA(entry.name, name, sizeof entry.name);
    entry.number = kind == RUNNING_COMMAND ? nextNumber++ : 0;
    entry.line = line;
    entry.library = library;
    entry.started = GetTickCount();
    entry.stopAsked = 0;
    running.push_back(entry);
}

/* The thread's processor time (kernel and user) in hundredths of a
 * second. */
static unsigned long long Running_Cpu(HANDLE thread)
{
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(thread, &created, &exited, &kernel, &user))
        return 0;
    ULARGE_INTEGER k, u;
    k.LowPart = kernel.dwLowDateTime;
    k.HighPart = kernel.dwHighDateTime;
    u.LowPart = user.dwLowDateTime;
    u.HighPart = user.dwHighDateTime;
    return (k.QuadPart + u.QuadPart) / 100000;
}

std::string Running_List(void)
{
    Running_Prune();
    std::string text;
    DWORD now = GetTickCount();
    for (const RunningThread &entry : running) {
        if (entry.kind != RUNNING_COMMAND)
            continue;
        unsigned long long cpu = Running_Cpu(entry.thread);
        char figures[128];
        _snprintf(figures, sizeof figures, "%i  %lu s  CPU %llu.%02llu s  %s  ", entry.number,
                  (unsigned long)((now - entry.started) / 1000), cpu / 100, cpu % 100,
                  entry.library.c_str());
        figures[sizeof figures - 1] = '\0';
        text += figures + entry.line + "\r\n";
    }
    return text;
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

/* What the command's Cancel and Close buttons would do, for each of its
 * boxes open now. */
static void Running_Cancel(const RunningThread &entry)
{
    UtilsCancelBoxCancelThread(entry.id);
    EnumThreadWindows(entry.id, Running_CloseBox, 0);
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
            if (cancel)
                Running_Cancel(entry);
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

int Running_Stop(int number)
{
    Running_Prune();
    for (RunningThread &entry : running) {
        if (entry.kind != RUNNING_COMMAND || entry.number != number)
            continue;
        entry.stopAsked = GetTickCount() | 1;       /* never 0 */
        Running_Cancel(entry);
        return 1;
    }
    return 0;
}

int Running_Tick(void)
{
    Running_Prune();
    int pending = 0;
    DWORD now = GetTickCount();
    for (RunningThread &entry : running) {
        if (entry.stopAsked == 0)
            continue;
        if (now - entry.stopAsked >= RUNNING_STOP_MS) {
            entry.stopAsked = 0;
            HostMessage("Command %i (%s) did not stop within %i seconds.", entry.number,
                        entry.name, RUNNING_STOP_MS / 1000);
            continue;
        }
        Running_Cancel(entry);      /* a box it opened on its way out */
        pending = 1;
    }
    return pending;
}
