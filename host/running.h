/*
 * The threads that the host has started and that have not yet been seen
 * to end: the commands, and the threads that show the host's own boxes.
 * Host window thread only.
 */
#ifndef RUNNING_H
#define RUNNING_H

#include <windows.h>
#include <string>

enum RunningKind {
    RUNNING_COMMAND,            /* a library's command */
    RUNNING_BOX                 /* one of the host's own boxes */
};

/* Keeps the thread (its handle now belongs to the list) under the name
 * that a report of it uses. */
void Running_Add(HANDLE thread, DWORD id, const char *name, RunningKind kind);

/* How many commands are still running (the host's boxes not counted). */
int Running_Commands(void);

/* Ends every running thread at once, as its user's Cancel would: cancel
 * and confirm boxes get Cancel, message boxes their last button, display
 * boxes are closed, again and again as new ones open, while this thread's
 * messages are served.  Returns when all have ended or after timeout
 * milliseconds, with the names of the commands still running ("CALC,
 * HOLD"), empty when none is left. */
std::string Running_End(DWORD timeout);

/* Waits until the host's open boxes have been answered, at most timeout
 * milliseconds, while this thread's messages are served. */
void Running_WaitBoxes(DWORD timeout);

#endif
