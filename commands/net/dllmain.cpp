/* The library's entry point: keeps the instance for its dialogs. */
#include "netint.h"

HINSTANCE netInstance;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    (void)reason;
    (void)reserved;
    netInstance = instance;
    return TRUE;
}
