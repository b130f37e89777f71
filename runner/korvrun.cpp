/*
 * korvrun: runs one command of a command library without the host, for
 * library authors' tests and for scripts.
 *
 *     korvrun [-y | -n] [-t seconds] LIBRARY COMMAND-LINE
 *
 * The command line is parsed as the host parses it (abbreviations
 * included) and the command runs on a thread of its own, as in the host.
 * Nothing is shown: every message box's and display box's text is written
 * to standard output in the order the command shows them, and questions
 * are answered from -y (yes) or -n (no, the default).  The exit code is
 * the command's; 255 when the runner could not start it, 254 when the
 * command faulted (the report names the exception), 258 after the -t
 * time-out.
 */
#include <windows.h>
#include <signal.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include "korvcmd.h"
#include "korvfmt.h"
#include "korvutil.h"
#include "cmdline.h"
#include "libnames.h"
#include "parse.h"

#define RUNNER_CANNOT_RUN 255
#define RUNNER_FAULTED    254
#define RUNNER_TIMED_OUT  258
#define RUNNER_USAGE "usage: korvrun [-y | -n] [-t seconds] LIBRARY COMMAND-LINE"
/* How often the main thread looks for message boxes of the system's own,
 * which do not go through the utility library. */
#define RUNNER_LOOK_MS 20

/* Module-wide on purpose: the one run of this process. */
static struct {
    bool yes;                   /* the answer to every question */
    HANDLE out;
    CRITICAL_SECTION lock;      /* one box's text at a time */
} run;

/* Writes the text and a line end unless it has one. */
static void Runner_Print(const char *text)
{
    EnterCriticalSection(&run.lock);
    DWORD length = (DWORD)strlen(text), written;
    WriteFile(run.out, text, length, &written, NULL);
    if (length < 1 || text[length - 1] != '\n')
        WriteFile(run.out, "\r\n", 2, &written, NULL);
    LeaveCriticalSection(&run.lock);
}

static void Runner_Printf(const char *format, ...) __attribute__((format(printf, 1, 2)));
static void Runner_Printf(const char *format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    KorvFormatV(text, sizeof text, format, args);
    va_end(args);
    Runner_Print(text);
}

/* The utility library's boxes, asked instead of shown. */
static int WINAPI Runner_Box(void *, int kind, const char *, const char *text, UINT style)
{
    Runner_Print(text);
    if (kind == UTILS_BOX_CONFIRM || (kind == UTILS_BOX_MESSAGE && (style & MB_TYPEMASK) == MB_YESNO)) {
        Runner_Print(run.yes ? "[Yes]" : "[No]");
        return run.yes ? IDYES : IDNO;
    }
    if (kind == UTILS_BOX_MESSAGE && (style & MB_TYPEMASK) == MB_OKCANCEL) {
        Runner_Print(run.yes ? "[OK]" : "[Cancel]");
        return run.yes ? IDOK : IDCANCEL;
    }
    return IDOK;
}

/* A dialog of the process that answers like a message box: the system's
 * own message boxes and about boxes (a cancel box has none of these
 * buttons, and is left alone). */
static BOOL CALLBACK Runner_Dialog(HWND window, LPARAM)
{
    DWORD process = 0;
    char className[16];
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId() || !IsWindowVisible(window)
        || GetClassNameA(window, className, sizeof className) == 0 || strcmp(className, "#32770") != 0)
        return TRUE;
    bool yesNo = GetDlgItem(window, IDYES) != NULL && GetDlgItem(window, IDNO) != NULL;
    HWND ok = GetDlgItem(window, IDOK);
    char label[32] = "";
    HWND cancel = GetDlgItem(window, IDCANCEL);
    if (cancel)
        GetWindowTextA(cancel, label, sizeof label);
    if (!yesNo && ok == NULL)
        return TRUE;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char text[1024];
        /* An icon's window text is its resource name, not something shown. */
        if (GetClassNameA(child, className, sizeof className) && lstrcmpiA(className, "Static") == 0
            && (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON
            && GetWindowTextA(child, text, sizeof text) > 0)
            Runner_Print(text);
    }
    WPARAM answer = IDOK;
    if (yesNo) {
        answer = run.yes ? IDYES : IDNO;
        Runner_Print(run.yes ? "[Yes]" : "[No]");
    } else if (cancel && lstrcmpiA(label, "Cancel") == 0) {
        answer = run.yes ? IDOK : IDCANCEL;
        Runner_Print(run.yes ? "[OK]" : "[Cancel]");
    }
    /* Hidden at once, so that the next look does not find it again. */
    ShowWindow(window, SW_HIDE);
    PostMessageA(window, WM_COMMAND, answer, 0);
    return TRUE;
}

/* A fault that nothing in the command handled: reported, and the run
 * ends.  The exit code is fixed: an exception code seen through a shell
 * that keeps only its low byte could read as success. */
static LONG WINAPI Runner_Fault(EXCEPTION_POINTERS *pointers)
{
    const EXCEPTION_RECORD *e = pointers->ExceptionRecord;
    char module[MAX_PATH] = "?";
    HMODULE base = NULL;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       (LPCSTR)e->ExceptionAddress, &base);
    if (base)
        GetModuleFileNameA(base, module, sizeof module);
    Runner_Printf("korvrun: the command faulted: exception %08lX at %p in %s.",
                  (unsigned long)e->ExceptionCode, e->ExceptionAddress, UtilsFileFindName(module));
    ExitProcess(RUNNER_FAULTED);
    return EXCEPTION_EXECUTE_HANDLER;
}

/* An abort (a C++ exception that nothing caught, a failed check) in any
 * module: every module links the one system C run-time, which raises
 * SIGABRT before it ends the process. */
static void Runner_Abort(int)
{
    Runner_Print("korvrun: the command faulted: it called abort (a C++ exception that nothing caught, "
                 "or a failed check).");
    ExitProcess(RUNNER_FAULTED);
}

/* The raw command line behind the arguments that were read: the command
 * line as typed, without the quotes around it when it is one quoted
 * argument. */
static void Runner_CommandText(const char *text, char *out, size_t size)
{
    CmdlineSpan whole = Cmdline_Span(text, 0);
    if (whole.quote && text[whole.next] == '\0')
        KorvFormat(out, size, "%.*s", (int)(whole.end - whole.begin), text + whole.begin);
    else
        KorvFormat(out, size, "%s", text);
}

int main(void)
{
    run.out = GetStdHandle(STD_OUTPUT_HANDLE);
    InitializeCriticalSection(&run.lock);

    /* The arguments, read from the raw command line so that the command
     * line keeps its own quotes. */
    const char *text = GetCommandLineA();
    char library[MAX_PATH] = "";
    DWORD timeout = INFINITE;
    size_t at = Cmdline_Span(text, 0).next;
    for (;;) {
        while (text[at] == ' ' || text[at] == '\t')
            at++;
        CmdlineSpan span = Cmdline_Span(text, at);
        int length = (int)(span.end - span.begin);
        const char *word = text + span.begin;
        if (length == 2 && (word[0] == '-' || word[0] == '/') && (word[1] == 'y' || word[1] == 'Y')) {
            run.yes = true;
        } else if (length == 2 && (word[0] == '-' || word[0] == '/') && (word[1] == 'n' || word[1] == 'N')) {
            run.yes = false;
        } else if (length == 2 && (word[0] == '-' || word[0] == '/') && (word[1] == 't' || word[1] == 'T')) {
            at = span.next;
            while (text[at] == ' ' || text[at] == '\t')
                at++;
            span = Cmdline_Span(text, at);
            timeout = (DWORD)strtoul(text + span.begin, NULL, 10) * 1000;
        } else {
            if (length > 0 && length < (int)sizeof library)
                KorvFormat(library, sizeof library, "%.*s", length, word);
            at = span.next;
            break;
        }
        at = span.next;
    }
    while (text[at] == ' ' || text[at] == '\t')
        at++;
    char typed[KORV_LINE_SIZE];
    Runner_CommandText(text + at, typed, sizeof typed);
    if (library[0] == '\0' || typed[0] == '\0') {
        Runner_Print(RUNNER_USAGE);
        return RUNNER_CANNOT_RUN;
    }

    UtilsSetBoxObserver(Runner_Box, NULL);
    HMODULE module = LoadLibraryA(library);
    if (module == NULL) {
        char reason[512] = "";
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, GetLastError(), 0,
                       reason, sizeof reason, NULL);
        Runner_Printf("korvrun: cannot load %s: %s", library, reason);
        return RUNNER_CANNOT_RUN;
    }
    CommandRecord *record = (CommandRecord *)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof *record);
    if (record == NULL || !ParseCommandLine(typed, record)) {
        if (record)
            HeapFree(GetProcessHeap(), 0, record);
        return RUNNER_CANNOT_RUN;
    }
    char name[64];
    FormExportName(record->argv[0], name, sizeof name);
    CommandProc command = Dispatch_IsCommandName(name) ? (CommandProc)(void *)GetProcAddress(module, name) : NULL;
    if (command == NULL) {
        Runner_Printf("korvrun: %s has no command %s.", library, record->argv[0]);
        HeapFree(GetProcessHeap(), 0, record);
        return RUNNER_CANNOT_RUN;
    }

    SetUnhandledExceptionFilter(Runner_Fault);
    signal(SIGABRT, Runner_Abort);
    HANDLE thread = CreateThread(NULL, 0, command, record, 0, NULL);
    if (thread == NULL) {
        Runner_Printf("korvrun: cannot start a thread for %s.", name);
        HeapFree(GetProcessHeap(), 0, record);
        return RUNNER_CANNOT_RUN;
    }
    /* From here the command owns the record. */
    DWORD start = GetTickCount();
    while (WaitForSingleObject(thread, RUNNER_LOOK_MS) == WAIT_TIMEOUT) {
        EnumWindows(Runner_Dialog, 0);
        if (timeout != INFINITE && GetTickCount() - start >= timeout) {
            Runner_Printf("korvrun: the command did not end within %lu seconds.", (unsigned long)(timeout / 1000));
            ExitProcess(RUNNER_TIMED_OUT);
        }
    }
    DWORD exitCode = RUNNER_CANNOT_RUN;
    GetExitCodeThread(thread, &exitCode);
    /* Threads the command left behind end with the process. */
    ExitProcess(exitCode);
}
