/*
 * Launching programs and documents.  UtilsLaunchApp starts a program on a
 * launch thread of its own, so that neither the host window nor the
 * calling command waits for the system to load it; UtilsLaunch first asks
 * the shell to "open" the name.  Both refresh the process environment from
 * the registry first.
 */
#include <string.h>
#include <windows.h>
#include <shellapi.h>
#include "korvutil.h"
#include "korvfmt.h"
#include "korvlazy.h"
#include "launch.h"
#include "launch_refs.h"
#include "utilsint.h"

#define LAUNCH_FIELD_SIZE 256   /* program, parameters, directory: 255 characters each */

/* Allocated from the process heap by UtilsLaunchApp, freed by the launch
 * thread that it is handed to. */
struct LaunchRequest {
    char program[LAUNCH_FIELD_SIZE];
    char parameters[LAUNCH_FIELD_SIZE];
    char directory[LAUNCH_FIELD_SIZE];
    int showMode;
    int priority;
    int separateMachine;
};

static int Launch_ShowState(int showMode)
{
    switch (showMode) {
    case 1: return SW_SHOWMINIMIZED;
    case 2: return SW_SHOWMAXIMIZED;
    case 3: return SW_HIDE;
    default: return SW_SHOWNORMAL;
    }
}

static DWORD Launch_PriorityClass(int priority)
{
    switch (priority) {
    case 1: return IDLE_PRIORITY_CLASS;
    case 2: return HIGH_PRIORITY_CLASS;
    case 3: return REALTIME_PRIORITY_CLASS;
    default: return NORMAL_PRIORITY_CLASS;
    }
}

static bool Launch_IsDirectory(const char *path)
{
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

/* The directory a program starts in (out: LAUNCH_FIELD_SIZE bytes): the
 * given one when it exists, else the program's own directory when it
 * exists, else the Windows directory. */
static void Launch_WorkingDirectory(const char *program, const char *directory, char *out)
{
    if (directory[0] != '\0' && Launch_IsDirectory(directory)) {
        lstrcpynA(out, directory, LAUNCH_FIELD_SIZE);
        return;
    }
    const char *slash = strrchr(program, '\\');
    size_t length = slash ? (size_t)(slash - program) : 0;
    if (length > 0 && length < LAUNCH_FIELD_SIZE) {
        memcpy(out, program, length);
        out[length] = '\0';
        if (Launch_IsDirectory(out))
            return;
    }
    UINT windows = GetWindowsDirectoryA(out, LAUNCH_FIELD_SIZE);
    if (windows == 0 || windows >= LAUNCH_FIELD_SIZE)
        out[0] = '\0';
}

/* Refuses texts longer than their 255-character fields with a message
 * rather than cutting them (a cut name or parameter list would start
 * something else).  Returns 1 when all three fit. */
static int Launch_CheckLengths(const char *program, const char *parameters, const char *directory)
{
    const char *tooLong = NULL;
    if (strlen(program) >= LAUNCH_FIELD_SIZE)
        tooLong = "the program name is";
    else if (parameters && strlen(parameters) >= LAUNCH_FIELD_SIZE)
        tooLong = "the parameters are";
    else if (directory && strlen(directory) >= LAUNCH_FIELD_SIZE)
        tooLong = "the working directory is";
    if (tooLong == NULL)
        return 1;
    UtilsMessage("Error launching: %s longer than %i characters.\r\n%s",
                 tooLong, LAUNCH_FIELD_SIZE - 1, program);
    return 0;
}

/* "Error launching" with the system's text for the error. */
static void Launch_ReportFailure(const char *program, DWORD error)
{
    char reason[KORV_MESSAGE_SIZE];
    UtilsSystemText(error, reason, sizeof reason);
    UtilsMessage("Error launching %s:\r\n%s", program, reason);
}

/* Starts the request's program and reports a failure; frees the request. */
static DWORD WINAPI Launch_Thread(LPVOID parameter)
{
    LaunchRequest *request = (LaunchRequest *)parameter;
    /* Both fields, two quotes, the blank between them and the terminator. */
    char commandLine[2 * LAUNCH_FIELD_SIZE + 2];
    char directory[LAUNCH_FIELD_SIZE];

    /* A program name with a blank is quoted: the system would otherwise
     * try the text before the blank first, and C:\Tools\My Tools\real.exe
     * would start a C:\Tools\My.exe that happened to be there. */
    const char *quote =
        strpbrk(request->program, " \t") && !strchr(request->program, '"') ? "\"" : "";
    _snprintf(commandLine, sizeof commandLine, "%s%s%s%s%s", quote, request->program, quote,
              request->parameters[0] != '\0' ? " " : "", request->parameters);
    commandLine[sizeof commandLine - 1] = '\0';
    Launch_WorkingDirectory(request->program, request->directory, directory);

    HCURSOR previous = SetCursor(LoadCursorA(NULL, (LPCSTR)IDC_WAIT));
    CharUpperA(directory);
    if (directory[0] != '\0' && directory[1] == ':') {
        /* The new program takes "=X:" as the current directory of drive X. */
        char variable[4] = { '=', directory[0], ':', '\0' };
        SetEnvironmentVariableA(variable, directory);
    }
    Launch_RefreshEnvironment();

    STARTUPINFOA startup;
    PROCESS_INFORMATION process;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = (WORD)Launch_ShowState(request->showMode);
    DWORD flags = Launch_PriorityClass(request->priority);
    if (request->separateMachine)
        flags |= CREATE_SEPARATE_WOW_VDM;
    if (CreateProcessA(NULL, commandLine, NULL, NULL, FALSE, flags, NULL,
                       directory[0] ? directory : NULL, &startup, &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    } else {
        Launch_ReportFailure(request->program, GetLastError());
    }

    SetCursor(previous);
    HeapFree(GetProcessHeap(), 0, request);
    return 0;
}

extern "C" int WINAPI UtilsLaunchApp(const char *program, const char *parameters,
                                     const char *directory, int showMode, int priority,
                                     int separateMachine)
{
    if (program == NULL || program[0] == '\0')
        return 0;
    if (!Launch_CheckLengths(program, parameters, directory))
        return 0;
    LaunchRequest *request = (LaunchRequest *)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY,
                                                        sizeof *request);
    if (request == NULL) {
        UtilsMessage("Error launching %s:\r\nNot enough memory.", program);
        return 0;
    }
    lstrcpynA(request->program, program, LAUNCH_FIELD_SIZE);
    lstrcpynA(request->parameters, parameters ? parameters : "", LAUNCH_FIELD_SIZE);
    lstrcpynA(request->directory, directory ? directory : "", LAUNCH_FIELD_SIZE);
    request->showMode = showMode;
    request->priority = priority;
    request->separateMachine = separateMachine;

    HANDLE thread = CreateThread(NULL, 0, Launch_Thread, request, 0, NULL);
    if (thread != NULL)
        CloseHandle(thread);
    else
        Launch_Thread(request);
    return 1;
}

static size_t Launch_LookupVariable(const char *name, size_t nameLength, char *value,
                                    size_t size, void *)
{
    char variable[LAUNCH_FIELD_SIZE];
    if (nameLength == 0 || nameLength >= sizeof variable)
        return 0;
    memcpy(variable, name, nameLength);
    variable[nameLength] = '\0';
    return GetEnvironmentVariableA(variable, value, (DWORD)size);
}

/* The text with its environment references expanded into out, or the
 * text as given when the expansion fails or comes out empty. */
static const char *Launch_Expand(const char *text, char *out)
{
    if (text == NULL)
        return NULL;
    if (!LaunchExpandRefs(text, out, LAUNCH_FIELD_SIZE, Launch_LookupVariable, NULL) ||
        out[0] == '\0')
        return text;
    return out;
}

extern "C" void WINAPI UtilsLaunch(HWND owner, const char *name, const char *parameters,
                                   const char *directory, int showMode, int priority,
                                   int separateMachine)
{
    char nameText[LAUNCH_FIELD_SIZE], parameterText[LAUNCH_FIELD_SIZE];
    char directoryText[LAUNCH_FIELD_SIZE], workDir[LAUNCH_FIELD_SIZE];

    if (name == NULL || name[0] == '\0')
        return;
    name = Launch_Expand(name, nameText);
    parameters = Launch_Expand(parameters, parameterText);
    directory = Launch_Expand(directory, directoryText);
    if (priority > 0 || separateMachine) {
        /* The shell cannot apply a priority class or a separate machine. */
        UtilsLaunchApp(name, parameters, directory, showMode, priority, separateMachine);
        return;
    }
    if (!Launch_CheckLengths(name, parameters, directory))
        return;

    Launch_WorkingDirectory(name, directory ? directory : "", workDir);
    HCURSOR previous = SetCursor(LoadCursorA(NULL, (LPCSTR)IDC_WAIT));
    Launch_RefreshEnvironment();
    /* The shell is loaded with the first document opened, not with the
     * library: under Wine it is about 780 KiB of a resident process's
     * working set.  Without it the launcher alone tries, as after any
     * failure of the shell. */
    auto shellExecute = KorvSystemProc<decltype(&ShellExecuteA)>("shell32.dll", "ShellExecuteA");
    HINSTANCE result = NULL;
    if (shellExecute != NULL)
        result = shellExecute(owner ? owner : GetFocus(), "open", name,
                              parameters && parameters[0] ? parameters : NULL,
                              workDir[0] ? workDir : NULL, Launch_ShowState(showMode));
    SetCursor(previous);
    if ((INT_PTR)result <= 32)
        UtilsLaunchApp(name, parameters, directory, showMode, priority, 0);
}
