/* The library's entry point: keeps the instance for the calculator dialog. */
#include "calcbox.h"

HINSTANCE calcInstance;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    (void)reason;
    (void)reserved;
    calcInstance = instance;
    return TRUE;
}
