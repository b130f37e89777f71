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
 * that a report of it uses; a command gets the next job number, and the
 * line (passwords masked) and library that jobs shows. */
void Running_Add(HANDLE thread, DWORD id, const char *name, RunningKind kind, const char *line,
                 const char *library);

/* One line per running command: number, seconds since it started, its
 * thread's processor time, library and line.  Empty when none runs. */
std::string Running_List(void);

/* Stops command number as its Cancel would; 1 when it runs.  Running_Tick
 * goes on with it and says so when it has not ended after 10 seconds. */
int Running_Stop(int number);

#define RUNNING_TIMER 1             /* the host window's timer while stops are pending */
#define RUNNING_TIMER_MS 250

/* Called while stops are pending (a timer of the host window): answers
 * the boxes that the stopped commands open on their way out, and tells
 * of any that has not ended in time.  Returns 1 while any is pending. */
int Running_Tick(void);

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
