/*
 * The command threads that the host has started and that have not yet
 * been seen to end.  Host window thread only.
 */
#ifndef RUNNING_H
#define RUNNING_H

#include <windows.h>

/* Keeps the thread (its handle now belongs to the list). */
void Running_Add(HANDLE thread, DWORD id);

/* Ends the running commands as their user's Cancel would: their cancel
 * and confirm boxes get Cancel and their display boxes are closed, again
 * and again as new ones open, while this thread's messages are served.
 * Returns when every command has ended or after timeout milliseconds;
 * 1 when none is left. */
int Running_End(DWORD timeout);

#endif
