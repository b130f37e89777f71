/* The library's entry point: keeps the instance for its dialogs. */
#include "apiint.h"

HINSTANCE apiInstance;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    (void)reason;
    (void)reserved;
    apiInstance = instance;
    return TRUE;
}
