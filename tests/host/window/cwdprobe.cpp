/* A program for the launcher tests: logs its working directory and its
 * command line to the event log beside it. */
#include <stdio.h>
#include "eventlog.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int)
{
    char directory[MAX_PATH] = "", text[1024];
    GetCurrentDirectoryA(sizeof directory, directory);
    _snprintf(text, sizeof text, "cwd [%s] args [%s]", directory, commandLine);
    text[sizeof text - 1] = '\0';
    EventLog_Write(NULL, text);
    return 0;
}
