/*
 * Inside the process library: its message routine, the one switch that its
 * commands read, and the seams through which the tests stand in for the
 * system's registry, process times and priority classes.  The library
 * follows the kit's conventions (kit.h) with its own caption.
 */
#ifndef PROCINT_H
#define PROCINT_H

#include "kit.h"

extern HINSTANCE procInstance;

/* RegQueryValueExA, or what a test puts in its place. */
typedef LONG (WINAPI *ProcRegQuery)(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type,
                                    LPBYTE data, LPDWORD size);
/* The kernel and user times of a process; FALSE when it cannot be opened
 * or its times cannot be read. */
typedef BOOL (WINAPI *ProcProcessTimes)(DWORD pid, FILETIME *kernel, FILETIME *user);
extern "C" void WINAPI ProcPsSeam(ProcRegQuery query, ProcProcessTimes times);

/* GetPriorityClass and SetPriorityClass, or what a test puts in their
 * place (so that no test raises a process to the realtime class). */
typedef DWORD (WINAPI *ProcPriorityGet)(HANDLE process);
typedef BOOL (WINAPI *ProcPrioritySet)(HANDLE process, DWORD priorityClass);
extern "C" void WINAPI ProcPrioritySeam(ProcPriorityGet get, ProcPrioritySet set);

#endif
