/*
 * An extension library for the host's tests: copied as korvcalc.dll and
 * korvgrep.dll.  Its command "hold" waits for the test's signal before it
 * returns, so that the test can unload the library while it runs.
 */
#include "korvcmd.h"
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
