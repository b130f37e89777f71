/* The library's entry point: keeps the instance for its dialogs. */
#include "procint.h"

HINSTANCE procInstance;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    (void)reason;
    (void)reserved;
    procInstance = instance;
    return TRUE;
}
