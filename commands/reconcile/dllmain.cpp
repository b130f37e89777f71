/* The library's entry point: keeps the instance for its dialogs. */
#include "recint.h"

HINSTANCE recInstance;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    (void)reason;
    (void)reserved;
    recInstance = instance;
    return TRUE;
}
