/*
 * A program for the launcher's tests: writes what it was started with to
 * the file named by KORV_PROBE_OUT, one "key=value" line each: its command
 * line, its own path, working directory, show state and the variables
 * named (comma-separated) in KORV_PROBE_VARS, then "done".  The file
 * appears whole (written aside, then renamed).
 */
#include <windows.h>
#include <stdio.h>
#include <string.h>

static void WriteLine(HANDLE file, const char *key, const char *value)
{
    DWORD written;
    WriteFile(file, key, (DWORD)strlen(key), &written, NULL);
    WriteFile(file, "=", 1, &written, NULL);
    WriteFile(file, value, (DWORD)strlen(value), &written, NULL);
    WriteFile(file, "\n", 1, &written, NULL);
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    static char out[MAX_PATH], aside[MAX_PATH + 8], names[1024], value[8192];
    if (!GetEnvironmentVariableA("KORV_PROBE_OUT", out, sizeof out))
        return 1;
    _snprintf(aside, sizeof aside, "%s.part", out);
    aside[sizeof aside - 1] = '\0';
    HANDLE file = CreateFileA(aside, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 1;

    WriteLine(file, "cmdline", GetCommandLineA());
    GetModuleFileNameA(NULL, value, sizeof value);
    WriteLine(file, "module", value);
    GetCurrentDirectoryA(sizeof value, value);
    WriteLine(file, "cwd", value);
    STARTUPINFOA startup;
    GetStartupInfoA(&startup);
    _snprintf(value, sizeof value, "%d",
              (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : -1);
    WriteLine(file, "show", value);

    names[0] = '\0';
    GetEnvironmentVariableA("KORV_PROBE_VARS", names, sizeof names);
    for (char *name = strtok(names, ","); name; name = strtok(NULL, ",")) {
        DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
        if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND)
            strcpy(value, "(unset)");
        else if (length >= sizeof value)
            strcpy(value, "(too long)");
        WriteLine(file, name, value);
    }
    WriteLine(file, "done", "");
    CloseHandle(file);
    MoveFileExA(aside, out, MOVEFILE_REPLACE_EXISTING);
    return 0;
}
