/* The library's entry point: keeps the instance for its dialogs. */
#include "lprint.h"

HINSTANCE lprInstance;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    (void)reason;
    (void)reserved;
    lprInstance = instance;
    return TRUE;
}
