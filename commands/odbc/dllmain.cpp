/* The library's entry point: keeps the instance for its dialogs. */
#include "odbcint.h"

HINSTANCE odbcInstance;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    (void)reason;
    (void)reserved;
    odbcInstance = instance;
    return TRUE;
}
