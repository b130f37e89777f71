/* The library's entry point: keeps the instance for its dialogs. */
#include "inetint.h"

HINSTANCE inetInstance;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    (void)reason;
    (void)reserved;
    inetInstance = instance;
    return TRUE;
}
