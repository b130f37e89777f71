/*
 * The frame under every command thread: a fault that the command does not
 * handle itself (an access violation, a stack overflow, a division by
 * zero, ...) ends that thread alone instead of the whole host.
 */
#ifndef GUARD_H
#define GUARD_H

#include <windows.h>

struct GuardFault {
    DWORD code;                 /* the exception code, C0000005 and so on */
    const void *address;        /* where it happened */
};

/* Called on the faulting thread, on a stack of its own above the
 * abandoned frames of the command; it must end the thread. */
typedef void (*GuardRecover)(const GuardFault *fault, void *context);

/* The code of the exception that an abort raises on a guarded thread: a
 * C++ exception that nothing caught (the run-time library's terminate
 * calls abort) or a failed check. */
#define GUARD_ABORT 0xE04B0003u

/* From now on abort, in any module that uses the system's C run-time
 * library, raises GUARD_ABORT on its own thread instead of ending the
 * process: a guarded thread then ends as after a fault. */
void Guard_CatchAborts(void);

/* Runs proc(parameter) and returns its result.  When the command faults
 * and nothing inside it handles the fault, recover(fault, context) runs
 * instead, and the thread never comes back here. */
DWORD Guard_Run(LPTHREAD_START_ROUTINE proc, void *parameter, GuardRecover recover, void *context);

#endif
