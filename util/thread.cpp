/*
 * The guarded thread start that command libraries use for the threads
 * they start themselves (a worker, a transfer, a pipe reader): a fault on
 * such a thread ends that thread alone and is reported to the host like a
 * command's fault.  The thread holds a reference to the library of its
 * code while it runs, so that unload never pulls the code from under it.
 */
#include <windows.h>
#include "guard.h"

struct GuardedStart {
    LPTHREAD_START_ROUTINE proc;
    void *parameter;
    HMODULE library;            /* the thread's own reference */
};

static void WINAPI Thread_Faulted(const UtilsGuardFault *fault, void *context)
{
    const GuardedStart *start = (const GuardedStart *)context;
    UtilsReportFault(fault, NULL, start->library);
    FreeLibraryAndExitThread(start->library, fault->code);
}

static DWORD WINAPI Thread_Guarded(LPVOID parameter)
{
    GuardedStart start = *(GuardedStart *)parameter;
    HeapFree(GetProcessHeap(), 0, parameter);
    DWORD code = UtilsGuardRun(start.proc, start.parameter, Thread_Faulted, &start);
    FreeLibraryAndExitThread(start.library, code);
    return code;
}

extern "C" HANDLE WINAPI UtilsCreateThread(LPSECURITY_ATTRIBUTES security, SIZE_T stack,
                                           LPTHREAD_START_ROUTINE proc, LPVOID parameter,
                                           DWORD flags, LPDWORD id)
{
    GuardedStart *start = (GuardedStart *)HeapAlloc(GetProcessHeap(), 0, sizeof *start);
    if (start == NULL) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return NULL;
    }
    start->proc = proc;
    start->parameter = parameter;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, (LPCSTR)(void *)proc,
                            &start->library)) {
        DWORD error = GetLastError();
        HeapFree(GetProcessHeap(), 0, start);
        SetLastError(error);
        return NULL;
    }
    HANDLE thread = CreateThread(security, stack, Thread_Guarded, start, flags, id);
    if (thread == NULL) {
        DWORD error = GetLastError();
        FreeLibrary(start->library);
        HeapFree(GetProcessHeap(), 0, start);
        SetLastError(error);
    }
    return thread;
}
