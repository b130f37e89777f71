/*
 * A stand-in for the basic library in the host's tests: copied as
 * korvapi.dll beside the host.  Its commands write what they were given to
 * the event log; its entry point and a dialog procedure are exported as
 * well, to show that they are never started as commands.
 */
#include <stdio.h>
#include "korvcmd.h"
#include "eventlog.h"

static HMODULE self;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    if (reason > DLL_THREAD_DETACH)
        EventLog_Write(self, "entry point started as a command");
    EventLog_Entry(&self, instance, reason, reserved);
    return TRUE;
}

extern "C" INT_PTR CALLBACK AboutProc(HWND, UINT, WPARAM, LPARAM)
{
    EventLog_Write(self, "dialog procedure started as a command");
    return FALSE;
}

/* dir ...: logs "Dir <argc> [<tail>]". */
KORV_COMMAND(Dir)
{
    CommandRecord *r = (CommandRecord *)record;
    char text[600];
    _snprintf(text, sizeof text, "Dir %d [%s]", (int)r->argc, r->tail);
    text[sizeof text - 1] = '\0';
    EventLog_Write(self, text);
    HeapFree(GetProcessHeap(), 0, r);
    return 0;
}

/* urlget, ftpget, odbc, netconnect ...: the commands that take a
 * password; logs "Secret <argv[0]> [<tail>]". */
KORV_COMMAND(Secret)
{
    CommandRecord *r = (CommandRecord *)record;
    char text[600];
    _snprintf(text, sizeof text, "Secret %s [%s]", r->argv[0], r->tail);
    text[sizeof text - 1] = '\0';
    EventLog_Write(self, text);
    HeapFree(GetProcessHeap(), 0, r);
    return 0;
}

/* quiet ...: does nothing. */
KORV_COMMAND(Quiet)
{
    HeapFree(GetProcessHeap(), 0, record);
    return 0;
}
