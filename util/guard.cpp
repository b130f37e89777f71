/*
 * The command's exception frame is registered by hand in the thread's
 * chain (the compiler has no structured exception handling on this
 * target).  It is the outermost frame of the command, so it sees only the
 * exceptions that every frame inside the command has passed on.
 *
 * The handler itself does as little as it can, because after a stack
 * overflow it runs on the last pages of the stack: it notes the fault and
 * lets the thread continue in Guard_RecoverStub, with the stack pointer
 * moved up to just below the frame.  Everything below that, the command's
 * frames and the dispatcher's, is dead by then.
 */
#include <windows.h>
#include <signal.h>
#include <string.h>
#include "korvfmt.h"
#include "guard.h"

static void Guard_OnAbort(int);

struct GuardFrame {
    EXCEPTION_REGISTRATION_RECORD record;   /* first: the chain points at it */
    UtilsGuardFault fault;
    UtilsGuardRecover recover;
    void *context;
};

extern "C" void Guard_RecoverStub(void);
extern "C" void Guard_Recover(GuardFrame *frame) __attribute__((noreturn, used));

/* Entered with the frame in eax: a clean direction flag and floating-point
 * unit, then Guard_Recover (frame). */
__asm__(".text\n"
        "_Guard_RecoverStub:\n"
        "    cld\n"
        "    fninit\n"
        "    pushl %eax\n"
        "    call _Guard_Recover\n"
        "    int3\n");

/* The thread's information block, which the fs segment addresses (read
 * directly: the header's helper trips the compiler's bounds check). */
static NT_TIB *Guard_Tib(void)
{
    NT_TIB *tib;
    __asm__ __volatile__("movl %%fs:0x18, %0" : "=r"(tib));
    return tib;
}

extern "C" void Guard_Recover(GuardFrame *frame)
{
    /* The frames inside the command are gone: the chain goes on after ours. */
    Guard_Tib()->ExceptionList = frame->record.Next;
    if (frame->fault.code == UTILS_FAULT_ABORT)
        Guard_CatchAborts();
    frame->recover(&frame->fault, frame->context);
    ExitThread(frame->fault.code);
}

static EXCEPTION_DISPOSITION NTAPI Guard_Handler(EXCEPTION_RECORD *record, PVOID established,
                                                 CONTEXT *context, PVOID)
{
    if (record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND))
        return ExceptionContinueSearch;
    GuardFrame *frame = (GuardFrame *)established;
    frame->fault.code = record->ExceptionCode;
    frame->fault.address = record->ExceptionAddress;
    context->Eax = (DWORD)(ULONG_PTR)frame;
    context->Esp = ((DWORD)(ULONG_PTR)frame - 64) & ~15u;
    context->Eip = (DWORD)(ULONG_PTR)Guard_RecoverStub;
    return ExceptionContinueExecution;
}

extern "C" __attribute__((noinline)) DWORD WINAPI UtilsGuardRun(LPTHREAD_START_ROUTINE proc,
                                                                void *parameter,
                                                                UtilsGuardRecover recover,
                                                                void *context)
{
    GuardFrame frame;
    frame.recover = recover;
    frame.context = context;
    frame.record.Handler = Guard_Handler;
    NT_TIB *tib = Guard_Tib();
    frame.record.Next = tib->ExceptionList;
    tib->ExceptionList = &frame.record;
    __asm__ __volatile__("" ::: "memory");
    DWORD result = proc(parameter);
    __asm__ __volatile__("" ::: "memory");
    tib->ExceptionList = frame.record.Next;
    return result;
}

/* Every module links the one msvcrt, whose abort raises SIGABRT before it
 * ends the process, and resets the handler before calling it.  The
 * handler is put back once the thread has recovered, so that an abort
 * inside that recovery ends the process as before instead of looping.
 * The exception is continuable: a non-continuable one that the frame
 * continues is raised again, without end, until the stack overflows. */
static void Guard_OnAbort(int)
{
    RaiseException(UTILS_FAULT_ABORT, 0, 0, NULL);     /* continuable: the frame moves the thread on */
}

void Guard_CatchAborts(void)
{
    signal(SIGABRT, Guard_OnAbort);
}

void Guard_ModuleName(const void *address, char *name, DWORD size)
{
    HMODULE module = NULL;
    char path[MAX_PATH];
    name[0] = '\0';
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS
                            | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            (LPCSTR)address, &module)
        || GetModuleFileNameA(module, path, sizeof path) == 0)
        return;
    path[sizeof path - 1] = '\0';
    const char *leaf = strrchr(path, '\\');
    lstrcpynA(name, leaf ? leaf + 1 : path, (int)size);
}

extern "C" void WINAPI UtilsReportFault(const UtilsGuardFault *fault, const char *command,
                                        HMODULE library)
{
    UtilsFaultReport *report = (UtilsFaultReport *)HeapAlloc(GetProcessHeap(), 0, sizeof *report);
    if (report == NULL)
        return;
    char who[KORV_MESSAGE_SIZE], where[MAX_PATH];
    if (command != NULL) {
        _snprintf(who, sizeof who, "Command %s", command);
    } else {
        Guard_ModuleName((const void *)library, where, sizeof where);
        _snprintf(who, sizeof who, "A thread of %s", where[0] ? where : "a command");
    }
    who[sizeof who - 1] = '\0';
    report->library = library;
    if (fault->code == UTILS_FAULT_ABORT) {
        /* Raised in the abort handler: the library says more than that
         * address. */
        Guard_ModuleName((const void *)library, where, sizeof where);
        _snprintf(report->text, sizeof report->text,
                  "%s stopped: it called abort (a C++ exception that nothing caught, "
                  "or a failed check) in %s.", who, where);
    } else {
        Guard_ModuleName(fault->address, where, sizeof where);
        _snprintf(report->text, sizeof report->text,
                  where[0] ? "%s stopped: exception %08lX at address %08lX in %s."
                           : "%s stopped: exception %08lX at address %08lX%s.",
                  who, fault->code, (unsigned long)(ULONG_PTR)fault->address, where);
    }
    report->text[sizeof report->text - 1] = '\0';
    HWND host = UtilsKorvexWnd();
    if (host == NULL || !PostMessageA(host, WM_KORV_FAULT, 0, (LPARAM)report))
        HeapFree(GetProcessHeap(), 0, report);
}

/* The last line of defence, for a thread that no frame guards (one that a
 * library started with CreateThread itself): the fault is reported and
 * that thread ends.  The host's window thread is never ended this way: it
 * goes the system's way. */
static LONG WINAPI Guard_Unhandled(EXCEPTION_POINTERS *pointers)
{
    HWND host = UtilsKorvexWnd();
    if (host == NULL || GetWindowThreadProcessId(host, NULL) == GetCurrentThreadId())
        return EXCEPTION_CONTINUE_SEARCH;
    UtilsGuardFault fault = { pointers->ExceptionRecord->ExceptionCode,
                              pointers->ExceptionRecord->ExceptionAddress };
    HMODULE library = NULL;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS
                       | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       (LPCSTR)fault.address, &library);
    UtilsReportFault(&fault, NULL, library);
    if (fault.code == UTILS_FAULT_ABORT)
        Guard_CatchAborts();
    ExitThread(fault.code);
}

extern "C" void WINAPI UtilsGuardProcess(void)
{
    Guard_CatchAborts();
    SetUnhandledExceptionFilter(Guard_Unhandled);
}
