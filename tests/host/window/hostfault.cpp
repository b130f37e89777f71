/*
 * A command library for the host's tests with commands that fault, each
 * in its own way, and exports that must never run as commands: a constant
 * table, a variable and an export forwarded to another module, each named
 * like a command.
 */
#include <stdexcept>
#include "korvcmd.h"
#include "korvutil.h"
#include "eventlog.h"

static HMODULE self;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    EventLog_Entry(&self, instance, reason, reserved);
    return TRUE;
}

/* Bytes that would fault at once if a thread were started at them. */
extern "C" { extern const unsigned char Table[]; extern int Counter; }
const unsigned char Table[16] = { 0xFF, 0xFF, 0xFF, 0xFF };
int Counter = 7;

/* nullwrite: writes through a null pointer. */
KORV_COMMAND(Nullwrite)
{
    EventLog_Write(self, "Nullwrite started");
    int *nowhere = NULL;
    __asm__ __volatile__("" : "+r"(nowhere));     /* the compiler may not see it is null */
    *nowhere = (int)(INT_PTR)record;
    return 0;
}

/* throw: a C++ exception that nothing in the library catches. */
KORV_COMMAND(Throw)
{
    EventLog_Write(self, "Throw started");
    if (record != NULL)
        throw std::runtime_error("nobody catches this");
    return 0;
}

static DWORD WINAPI Hostfault_WriteNull(LPVOID)
{
    int *nowhere = NULL;
    __asm__ __volatile__("" : "+r"(nowhere));
    *nowhere = 1;
    return 0;
}

/* The command waits for its own thread, which faults, and goes on. */
static DWORD Hostfault_Spawn(HANDLE thread, const char *done)
{
    if (thread == NULL)
        return 1;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    EventLog_Write(self, done);
    return 0;
}

/* spawn: a thread started the guarded way faults. */
KORV_COMMAND(Spawn)
{
    (void)record;
    return Hostfault_Spawn(UtilsCreateThread(NULL, 0, Hostfault_WriteNull, NULL, 0, NULL),
                           "Spawn done");
}

/* spawnraw: a thread started with CreateThread itself faults. */
KORV_COMMAND(Spawnraw)
{
    (void)record;
    return Hostfault_Spawn(CreateThread(NULL, 0, Hostfault_WriteNull, NULL, 0, NULL),
                           "Spawnraw done");
}

/* divide: an integer division by zero. */
KORV_COMMAND(Divide)
{
    EventLog_Write(self, "Divide started");
    volatile int zero = 0;
    return (DWORD)(100 / zero) + (DWORD)(INT_PTR)record;
}

/* Recursion that uses a page of stack a call and ends only when the
 * stack does. */
__attribute__((noinline)) static int Deeper(int depth)
{
    volatile char page[4096];
    page[0] = (char)depth;
    if (depth == -1)
        return 0;
    return Deeper(depth + 1) + page[0];
}

/* overflow: runs out of stack. */
KORV_COMMAND(Overflow)
{
    EventLog_Write(self, "Overflow started");
    return (DWORD)Deeper(0) + (DWORD)(INT_PTR)record;
}

/* caught: an access violation that a frame of the command handles itself
 * (the system's own check of a pointer), which is no fault of the command. */
KORV_COMMAND(Caught)
{
    BOOL bad = IsBadWritePtr(NULL, 4);
    EventLog_Write(self, bad ? "Caught handled" : "Caught missed");
    HeapFree(GetProcessHeap(), 0, record);
    return 0;
}
