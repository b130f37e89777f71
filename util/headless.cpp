/*
 * The box observer of headless use.  It is set once, before the command
 * runs, by the program that owns the process; the boxes of every thread
 * then call it, one at a time.
 */
#include "headless.h"

/* Module-wide on purpose: one observer for the whole process. */
static struct {
    UtilsBoxObserver observer;
    void *context;
    CRITICAL_SECTION lock;
    bool lockReady;
} headless;

extern "C" void WINAPI UtilsSetBoxObserver(UtilsBoxObserver observer, void *context)
{
    if (!headless.lockReady) {
        InitializeCriticalSection(&headless.lock);
        headless.lockReady = true;
    }
    EnterCriticalSection(&headless.lock);
    headless.observer = observer;
    headless.context = context;
    LeaveCriticalSection(&headless.lock);
}

bool Headless_Active(void)
{
    return headless.observer != NULL;
}

int Headless_Ask(int kind, const char *caption, const char *text, UINT style)
{
    if (headless.observer == NULL)
        return 0;
    EnterCriticalSection(&headless.lock);
    int answer = headless.observer(headless.context, kind, caption ? caption : "", text ? text : "", style);
    LeaveCriticalSection(&headless.lock);
    return answer;
}
