/*
 * An extension library for the host's tests: copied as korvcalc.dll and
 * korvgrep.dll.  Its command "hold" waits for the test's signal before it
 * returns, so that the test can unload the library while it runs; "spin"
 * keeps a processor busy until it is cancelled, and meanwhile logs when
 * the host's window thread takes the hot key and when its window comes up.
 */
#include <stdio.h>
#include "korvcmd.h"
#include "korvnames.h"
#include "korvutil.h"
#include "eventlog.h"

#define HOLD_EVENT "KorvexHostTestHold"

static HMODULE self;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    EventLog_Entry(&self, instance, reason, reserved);
    return TRUE;
}

/* hold: logs "Hold started", waits for the event (30 s at most), logs
 * "Hold done" and returns into this library. */
KORV_COMMAND(Hold)
{
    EventLog_Write(self, "Hold started");
    HANDLE event = CreateEventA(NULL, TRUE, FALSE, HOLD_EVENT);
    WaitForSingleObject(event, 30000);
    CloseHandle(event);
    EventLog_Write(self, "Hold done");
    HeapFree(GetProcessHeap(), 0, record);
    return 0;
}

/* How long spin runs between looks at its queue, where it takes every
 * message.  Under Wine a thread gets the X focus events of its windows
 * only when it looks at its queue; when they came late (the box served by
 * UtilsYield, or a look every 30 ms) and another program took the focus
 * meanwhile, Wine was seen to leave the desktop in front, and a click could
 * not take it back. */
#define SPIN_SERVE_MS 5

/* The host's window while spin watches it; the hooks below run on its
 * thread. */
static HWND watched;

static void Hostext_LogTime(const char *what, DWORD time)
{
    char text[64];
    _snprintf(text, sizeof text, "%s at %lu", what, (unsigned long)time);
    text[sizeof text - 1] = '\0';
    EventLog_Write(self, text);
}

/* The hot key as the window thread takes it, with its message's time: for
 * the system hot key the time of the press itself. */
static LRESULT CALLBACK Hostext_WatchKey(int code, WPARAM removal, LPARAM message)
{
    const MSG *msg = (const MSG *)message;
    if (code == HC_ACTION && removal == PM_REMOVE && msg->hwnd == watched &&
        (msg->message == WM_HOTKEY || msg->message == WM_USER))
        Hostext_LogTime("Key", (DWORD)msg->time);
    return CallNextHookEx(NULL, code, removal, message);
}

/* The window shown, on the window thread's clock. */
static LRESULT CALLBACK Hostext_WatchShow(int code, WPARAM sent, LPARAM message)
{
    const CWPRETSTRUCT *call = (const CWPRETSTRUCT *)message;
    if (code == HC_ACTION && call->hwnd == watched && call->message == WM_WINDOWPOSCHANGED &&
        (((const WINDOWPOS *)call->lParam)->flags & SWP_SHOWWINDOW))
        Hostext_LogTime("Shown", GetTickCount());
    return CallNextHookEx(NULL, code, sent, message);
}

/* spin: watches the host's window thread, logs "Spin started", spins
 * (serving its cancel box) until the box is cancelled, logs "Spin done". */
KORV_COMMAND(Spin)
{
    watched = FindWindowA(KORV_HOST_CLASS, NULL);
    DWORD thread = GetWindowThreadProcessId(watched, NULL);
    HHOOK keys = SetWindowsHookExA(WH_GETMESSAGE, Hostext_WatchKey, self, thread);
    HHOOK shows = SetWindowsHookExA(WH_CALLWNDPROCRET, Hostext_WatchShow, self, thread);
    volatile int flag = CANCEL_RUNNING;
    HWND box = UtilsCancelBox(NULL, "Spin", "Spinning", (int *)&flag);
    EventLog_Write(self, keys && shows && box ? "Spin started" : "Spin failed");
    while (flag == CANCEL_RUNNING) {
        for (DWORD start = GetTickCount(); GetTickCount() - start < SPIN_SERVE_MS;)
            ;
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (!IsDialogMessageA(box, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
    }
    UtilsCancelBoxDestroy(box);
    UnhookWindowsHookEx(keys);
    UnhookWindowsHookEx(shows);
    EventLog_Write(self, "Spin done");
    HeapFree(GetProcessHeap(), 0, record);
    return 0;
}
