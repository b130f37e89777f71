/*
 * The table of loaded command libraries and the dispatcher.  Everything
 * here runs on the host's window thread.
 */
#ifndef LIBRARY_H
#define LIBRARY_H

#include <windows.h>
#include <string>

/* Loads the basic library into entry 0 and the extensions named in the
 * settings after it.  Returns 0 (after its message) only when the basic
 * library cannot be loaded. */
int LoadLibraries(void);

/* A guarded thread faulted (WM_KORV_FAULT): counts it against its
 * library and tells the user. */
void ReportFault(LPARAM parameter);

/* Takes no more command lines, then ends the running commands as their
 * user's Cancel would and waits for them, a bounded time.  Returns the
 * names of those that did not stop, empty when all did. */
std::string EndCommands(void);

/* Releases every entry in use, entry 0 first; the table is then empty. */
void FreeLibraries(void);

/* Runs one typed command line: a built-in command on this thread, a
 * library's command on a thread of its own, or else the launcher.
 * Returns 1 when it was a built-in command (the window stays up). */
int DispatchCommand(const char *typed);

#endif
