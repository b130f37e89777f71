/*
 * The exception frame under every guarded thread (the host's command
 * threads and the threads that libraries start with UtilsCreateThread): a
 * fault that the thread's code does not handle itself (an access
 * violation, a stack overflow, a division by zero, an abort) ends that
 * thread alone instead of the whole host.  Inside the utility library.
 */
#ifndef GUARD_H
#define GUARD_H

#include <windows.h>
#include "korvutil.h"

/* The file name of the module that holds the address, or "" outside
 * every module. */
void Guard_ModuleName(const void *address, char *name, DWORD size);

/* From now on abort, in any module that uses the system's C run-time
 * library, raises UTILS_FAULT_ABORT on its own thread instead of ending
 * the process: a guarded thread then ends as after a fault. */
void Guard_CatchAborts(void);

#endif
