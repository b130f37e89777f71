/*
 * A command library for the host's tests that faults while it is loading:
 * its entry point writes through a null pointer when a process attaches.
 */
#include "korvcmd.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    (void)instance;
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH) {
        int *nowhere = NULL;
        __asm__ __volatile__("" : "+r"(nowhere));     /* the compiler may not see it is null */
        *nowhere = 1;
    }
    return TRUE;
}

/* bad: never runs, since the library never loads. */
KORV_COMMAND(Bad)
{
    HeapFree(GetProcessHeap(), 0, record);
    return 0;
}
