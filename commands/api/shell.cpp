/*
 * Shell: runs a command line with its standard output and standard error
 * captured through a pipe into a display box that fills while the
 * program runs.  Closing the box ends the program (and what it started).
 *
 * Two threads meet here: the command's thread owns the display box and
 * runs its message loop, in which the box's feed puts in what the reader
 * thread has read from the pipe and handed over.  The reader stops when the pipe breaks (the program
 * and the command have both closed their write ends) or, between reads,
 * when the box's result place says the box was closed.
 */
#include <string.h>
#include "apiint.h"

/* The reader takes whatever the pipe holds at once (up to this much)
 * rather than a few bytes at a time. */
#define SHELL_PIPE_SIZE 65536
#define SHELL_READER_WAIT_MS 10000

struct ShellCapture {
    HWND box = NULL;
    HANDLE readEnd = NULL;
    HANDLE writeEnd = NULL;
    int closed = 0;         /* the box's result place: set when the user closed it */
    ApiBoxFeed *feed = NULL;
};

/* Hands the bytes to the box's feed; a CR at the end waits for the next
 * piece, so that a CR LF split between two reads stays one line end.  NUL
 * bytes, which would end the text early, are left out. */
static void Shell_Add(ShellCapture *capture, char *bytes, size_t length, char *held)
{
    std::string piece;
    if (*held)
        piece += *held;
    *held = 0;
    if (length > 0 && bytes[length - 1] == '\r') {
        *held = '\r';
        length--;
    }
    for (size_t i = 0; i < length; i++)
        if (bytes[i] != '\0')
            piece += bytes[i];
    capture->feed->Add(piece);
}

static DWORD WINAPI Shell_Reader(LPVOID parameter)
{
    ShellCapture *capture = (ShellCapture *)parameter;
    ApiBuffer buffer(SHELL_PIPE_SIZE);
    char *block = buffer.data;
    char held = 0;
    while (block && *(volatile int *)&capture->closed == 0) {
        DWORD got = 0;
        if (!ReadFile(capture->readEnd, block, SHELL_PIPE_SIZE, &got, NULL) || got == 0)
            break;
        Shell_Add(capture, block, got, &held);
    }
    if (held)
        Shell_Add(capture, &held, 0, &held);
    CloseHandle(capture->readEnd);
    return 0;
}

/* Waits for the reader, serving the thread's windows; one still blocked in
 * its read (a program that escaped the job keeps the pipe open) has the
 * read cancelled. */
static void Shell_EndReader(HANDLE reader)
{
    if (!Api_WaitServing(reader, SHELL_READER_WAIT_MS)) {
        typedef BOOL (WINAPI *CancelIo)(HANDLE);
        CancelIo cancel = (CancelIo)(void *)GetProcAddress(GetModuleHandleA("kernel32.dll"),
                                                           "CancelSynchronousIo");
        if (cancel && cancel(reader))
            Api_WaitServing(reader, SHELL_READER_WAIT_MS);
    }
    CloseHandle(reader);
}

/* Starts the program suspended, puts it in a job (so that what it starts
 * is ended with it) and lets it run.  The job may be null. */
static bool Shell_Launch(char *commandLine, HANDLE output, HANDLE *job, PROCESS_INFORMATION *process)
{
    STARTUPINFOA startup;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWMINIMIZED;
    startup.hStdInput = NULL;
    startup.hStdOutput = output;
    startup.hStdError = output;
    if (!CreateProcessA(NULL, commandLine, NULL, NULL, TRUE, NORMAL_PRIORITY_CLASS | CREATE_SUSPENDED,
                        NULL, NULL, &startup, process))
        return false;
    *job = CreateJobObjectA(NULL, NULL);
    if (*job && !AssignProcessToJobObject(*job, process->hProcess)) {
        CloseHandle(*job);
        *job = NULL;
    }
    ResumeThread(process->hThread);
    return true;
}

KORV_COMMAND(Shell)
{
    OwnedRecord command(record);
    CommandRecord *r = command.r;
    DWORD exit = 0;
    int index = Api_NoSwitches(command, "shell <command>", &exit);
    if (index == 0)
        return exit;
    if (index >= r->argc) {
        ReportTooFewArgs(command.word());
        return 1;
    }
    char commandLine[KORV_LINE_SIZE];
    const char *typed = r->tail;
    while (*typed == ' ')
        typed++;
    lstrcpynA(commandLine, typed, sizeof commandLine);

    ShellCapture capture;
    capture.box = DisplayBoxModeless(NULL, commandLine, NULL, DISPLAY_BUTTON_OK, &capture.closed);
    if (capture.box == NULL)
        return 1;
    ApiBoxFeed feed(capture.box);
    capture.feed = &feed;
    SECURITY_ATTRIBUTES inherit = { sizeof inherit, NULL, TRUE };
    if (!CreatePipe(&capture.readEnd, &capture.writeEnd, &inherit, SHELL_PIPE_SIZE)) {
        ShowMessage("Cannot create pipe, the error is:\r\n%s", SystemErrorText().text);
        DestroyWindow(capture.box);
        return 1;
    }
    /* Only the write end goes to the program. */
    SetHandleInformation(capture.readEnd, HANDLE_FLAG_INHERIT, 0);
    HANDLE reader = UtilsCreateThread(NULL, 0, Shell_Reader, &capture, 0, NULL);
    if (reader == NULL) {
        ShowMessage("Cannot create thread, the error is:\r\n%s", SystemErrorText().text);
        CloseHandle(capture.readEnd);
        CloseHandle(capture.writeEnd);
        DestroyWindow(capture.box);
        return 1;
    }
    char launchLine[KORV_LINE_SIZE];
    strcpy(launchLine, commandLine);       /* CreateProcessA may write into its line */
    HANDLE job = NULL;
    PROCESS_INFORMATION process;
    if (!Shell_Launch(launchLine, capture.writeEnd, &job, &process)) {
        ShowMessage("Error launching \"%s\":\r\n%s", commandLine, SystemErrorText().text);
        CloseHandle(capture.writeEnd);
        Shell_EndReader(reader);
        DestroyWindow(capture.box);
        return 1;
    }
    DisplayBoxModelessEnable(capture.box);
    DisplayBoxWait(capture.box);

    DWORD code = 0;
    bool running = GetExitCodeProcess(process.hProcess, &code) && code == STILL_ACTIVE;
    if (job) {
        /* Also what the program started and left holding the pipe. */
        if (!TerminateJobObject(job, 0) && running)
            ShowMessage("Warning, could not terminate process \"%s\".", commandLine);
        CloseHandle(job);
    } else if (running && !TerminateProcess(process.hProcess, 0)) {
        ShowMessage("Warning, could not terminate process \"%s\".", commandLine);
    }
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    CloseHandle(capture.writeEnd);
    Shell_EndReader(reader);
    return 0;
}
