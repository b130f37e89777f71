/*
 * A console program for the shell tests:
 *   korvtalk both          "to stdout" on standard output, "to stderr" on standard error
 *   korvtalk slow FILE     "first line", then (once FILE exists) "second line"
 *   korvtalk forever       "pid N", then never ends
 *   korvtalk tree          starts "korvtalk forever" with the same output, "parent N", never ends
 *   korvtalk lines N       N numbered lines, one write each
 */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void Say(DWORD which, const char *text)
{
    DWORD written;
    WriteFile(GetStdHandle(which), text, (DWORD)strlen(text), &written, NULL);
}

int main(int argc, char **argv)
{
    char line[128];
    if (argc < 2)
        return 2;
    if (!strcmp(argv[1], "both")) {
        Say(STD_OUTPUT_HANDLE, "to stdout\r\n");
        Say(STD_ERROR_HANDLE, "to stderr\r\n");
    } else if (!strcmp(argv[1], "slow") && argc > 2) {
        Say(STD_OUTPUT_HANDLE, "first line\r\n");
        for (int i = 0; i < 3000 && GetFileAttributesA(argv[2]) == INVALID_FILE_ATTRIBUTES; i++)
            Sleep(10);
        Say(STD_OUTPUT_HANDLE, "second line\r\n");
    } else if (!strcmp(argv[1], "forever")) {
        snprintf(line, sizeof line, "pid %lu\r\n", GetCurrentProcessId());
        Say(STD_OUTPUT_HANDLE, line);
        Sleep(INFINITE);
    } else if (!strcmp(argv[1], "tree")) {
        char self[MAX_PATH], command[MAX_PATH + 16];
        GetModuleFileNameA(NULL, self, sizeof self);
        snprintf(command, sizeof command, "\"%s\" forever", self);
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        PROCESS_INFORMATION child;
        if (!CreateProcessA(NULL, command, NULL, NULL, TRUE, 0, NULL, NULL, &startup, &child))
            return 1;
        snprintf(line, sizeof line, "parent %lu\r\n", GetCurrentProcessId());
        Say(STD_OUTPUT_HANDLE, line);
        Sleep(INFINITE);
    } else if (!strcmp(argv[1], "lines") && argc > 2) {
        for (int i = 1, n = atoi(argv[2]); i <= n; i++) {
            snprintf(line, sizeof line, "line %d\r\n", i);
            Say(STD_OUTPUT_HANDLE, line);
        }
    } else {
        return 2;
    }
    return 0;
}
