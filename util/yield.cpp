/*
 * UtilsYield: lets a busy command's windows breathe between steps of its
 * work.
 */
#include "korvutil.h"
#include "utilsint.h"

/* Looking at an empty queue costs tens of microseconds under some systems,
 * which a copy that yields after every block pays thousands of times per
 * second.  A person cannot tell a delay below this many milliseconds, so a
 * thread looks at its queue at most this often. */
#define YIELD_INTERVAL_MS 30

/* Takes up to 16 pending messages of the calling thread without waiting:
 * stops when the queue is empty or after a message that the dialog (when
 * given) took; translates and dispatches the others.  A call less than
 * YIELD_INTERVAL_MS after the thread's last look returns at once.  Returns
 * the number of messages taken. */
extern "C" int WINAPI UtilsYield(HWND dlg)
{
    static thread_local DWORD lastLook;
    static thread_local bool looked;
    DWORD now = GetTickCount();
    if (looked && now - lastLook < YIELD_INTERVAL_MS)
        return 0;
    looked = true;
    lastLook = now;

    MSG msg;
    int taken = 0;
    while (taken < 16 && PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        taken++;
        if (dlg && IsDialogMessageA(dlg, &msg))
            break;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return taken;
}
