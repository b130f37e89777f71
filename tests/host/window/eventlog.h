/*
 * The event log of the host's test libraries and programs: one line per
 * event, appended to events.log beside the module that writes it, so that
 * a test reads what happened inside the host process.
 */
#ifndef EVENTLOG_H
#define EVENTLOG_H

#include <windows.h>
#include <stdio.h>
#include <string.h>

/* The path of a file beside the module. */
static inline void EventLog_Beside(HMODULE module, const char *leaf, char *path, DWORD size)
{
    DWORD length = GetModuleFileNameA(module, path, size);
    char *slash = length ? strrchr(path, '\\') : NULL;
    if (slash == NULL || (DWORD)(slash - path) + 2 + strlen(leaf) > size) {
        path[0] = '\0';
        return;
    }
    lstrcpyA(slash + 1, leaf);
}

/* Appends "<module file name> <text>" and a line end to events.log. */
static inline void EventLog_Write(HMODULE module, const char *text)
{
    char path[MAX_PATH], name[MAX_PATH], line[1024];
    EventLog_Beside(module, "events.log", path, sizeof path);
    DWORD length = GetModuleFileNameA(module, name, sizeof name);
    const char *leaf = length ? strrchr(name, '\\') : NULL;
    _snprintf(line, sizeof line, "%s %s\r\n", leaf ? leaf + 1 : name, text);
    line[sizeof line - 1] = '\0';
    HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                              OPEN_ALWAYS, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written;
    WriteFile(file, line, (DWORD)strlen(line), &written, NULL);
    CloseHandle(file);
}

/* What the test libraries' entry points share: remember the module, and
 * log "freed" when FreeLibrary (not the end of the process) unloads it. */
static inline void EventLog_Entry(HMODULE *self, HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_ATTACH)
        *self = instance;
    else if (reason == DLL_PROCESS_DETACH && reserved == NULL)
        EventLog_Write(*self, "freed");
}

#endif
