/*
 * Every command of every library run many times in one process, as the
 * host runs them (a thread per command with its record, several at once),
 * on a small fixture, with every box answered: the process's heap bytes
 * and handle count before and after, one row per command.
 *
 *     bench_leaks FIXTURE [RUNS [WORD]]
 *
 * FIXTURE is a folder (Windows path) that the command lines use; the peers
 * come from the environment (KORV_HTTP_URL, KORV_FTP_SERVER, KORV_ODBC_DSN)
 * and the LPD port from the settings.  A command is flat when, after RUNS
 * runs (1,000 unless given), the heap has grown by less than
 * LEAKS_HEAP_MARGIN bytes and the handles by at most LEAKS_HANDLE_MARGIN:
 * a loss of 64 bytes or one handle a run shows many times over.  The exit
 * code is the number of commands that grew.  With WORD, only the commands
 * whose first line begins with it run.
 */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>
#include "korvcmd.h"
#include "korvutil.h"
#include "parse.h"

#define LEAKS_HEAP_MARGIN (64 * 1024)
#define LEAKS_HANDLE_MARGIN 4
#define LEAKS_WARM_UP 20            /* runs before the first count: caches, classes, first-use state */
/* Commands running at the same time.  Eight display boxes filled at once
 * fault inside Wine's rich-edit control (editor_ensure_visible, a null
 * read) even while the boxes stay hidden, so the count runs one command at
 * a time and measures what each command keeps, not that fault. */
#define LEAKS_AT_ONCE 1
#define LEAKS_RUN_TIMEOUT_MS 60000
/* What a command started and does not wait for (start's launch thread and
 * its process handles) ends within this time after the command itself. */
#define LEAKS_SETTLE_MS 1000

/* One command: its library, and the lines typed in turn (two lines undo
 * each other, so that every run finds the fixture as the first did).
 * %F is the fixture, %H the HTTP peer, %T the FTP peer, %D the ODBC data
 * source, %P this process's id, %X this program's folder. */
struct LeaksCommand {
    const char *library;
    const char *lines[2];
};

static const LeaksCommand kCommands[] = {
    { "korvapi.dll", { "date" } },
    { "korvapi.dll", { "time" } },
    { "korvapi.dll", { "memory" } },
    { "korvapi.dll", { "start %X\\bench_trivial.exe" } },
    { "korvapi.dll", { "exit" } },
    { "korvapi.dll", { "help" } },
    { "korvapi.dll", { "about" } },
    { "korvapi.dll", { "nothing" } },
    { "korvapi.dll", { "attrib +r %F\\a.txt", "attrib -r %F\\a.txt" } },
    { "korvapi.dll", { "copy %F\\a.txt %F\\d.tmp", "del -w0 %F\\d.tmp" } },
    { "korvapi.dll", { "dir -d %F\\*.*" } },
    { "korvapi.dll", { "cd %F", "cd %F\\sub" } },
    { "korvapi.dll", { "md %F\\new", "rd %F\\new" } },
    { "korvapi.dll", { "ff %F\\*.txt" } },
    { "korvapi.dll", { "ft -d needle %F\\*.txt" } },
    { "korvapi.dll", { "type %F\\a.txt" } },
    { "korvapi.dll", { "print %F\\a.txt" } },
    { "korvapi.dll", { "comp %F\\a.txt %F\\b.txt" } },
    { "korvapi.dll", { "copy -w0 %F\\a.txt %F\\sub\\c.txt" } },
    { "korvapi.dll", { "move %F\\m1.txt %F\\m2.txt", "move %F\\m2.txt %F\\m1.txt" } },
    { "korvapi.dll", { "rename %F\\r1.txt %F\\r2.txt", "rename %F\\r2.txt %F\\r1.txt" } },
    { "korvapi.dll", { "shell cmd /c echo shell" } },
    { "korvcalc.dll", { "calc 1 2 +" } },
    { "korvproc.dll", { "ps" } },
    { "korvproc.dll", { "priority %P" } },
    { "korvodbc.dll", { "odbc %D \"SELECT * FROM types\"" } },
    { "korvlpr.dll", { "lpr 127.0.0.1 accept %F\\a.txt" } },
    { "korvlpr.dll", { "lpq 127.0.0.1 q" } },
    { "korvlpr.dll", { "lprm 127.0.0.1 q 5" } },
    { "korvgrep.dll", { "grep -d ne+dle %F\\*.txt" } },
    { "korvinet.dll", { "urlget %H/ ." } },
    { "korvinet.dll", { "ftpget %T . . ten.bin %F\\ftp.tmp" } },
    { "korvrec.dll", { "reconcile %F\\sub %F\\mirror" } },
    { "korvnet.dll", { "netconnect z: \\\\server\\share" } },
    { "korvnet.dll", { "netdisconnect z:" } },
    { "korvnet.dll", { "netgetconnection z:" } },
};

/* Module-wide on purpose: the one run of this process. */
static struct {
    std::string fixture, http, ftp, dsn, pid, folder;
} leaks;

/* Every box of the utility library answered as a person would: yes. */
static int WINAPI Leaks_Answer(void *, int kind, const char *, const char *, UINT style)
{
    if (kind == UTILS_BOX_CONFIRM)
        return CONFIRM_YES_TO_ALL;
    if ((style & MB_TYPEMASK) == MB_YESNO)
        return IDYES;
    return IDOK;
}

/* Windows of the process that are not the utility library's: the system's
 * message boxes and the about boxes get OK, the calculator is closed as
 * its Esc closes it; a cancel box (no OK button) is left to its command. */
static BOOL CALLBACK Leaks_Window(HWND window, LPARAM)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId() || !IsWindowVisible(window))
        return TRUE;
    char name[32] = "";
    GetClassNameA(window, name, sizeof name);
    if (strcmp(name, "#32770") == 0) {
        char title[64] = "";
        GetWindowTextA(window, title, sizeof title);
        if (strcmp(title, "Korvex Calculator") == 0)
            PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
        else if (GetDlgItem(window, IDOK) != NULL)
            PostMessageA(window, WM_COMMAND, IDOK, 0);
        return TRUE;
    }
    PostMessageA(window, WM_CLOSE, 0, 0);
    return TRUE;
}

static std::string Leaks_Expand(const char *line)
{
    std::string out;
    for (const char *at = line; *at; at++) {
        if (at[0] != '%' || at[1] == '\0') {
            out += *at;
            continue;
        }
        switch (*++at) {
        case 'F': out += leaks.fixture; break;
        case 'H': out += leaks.http; break;
        case 'T': out += leaks.ftp; break;
        case 'D': out += leaks.dsn; break;
        case 'P': out += leaks.pid; break;
        case 'X': out += leaks.folder; break;
        default: out += *at; break;
        }
    }
    return out;
}

/* Starts the command on a thread of its own with its record, as the host
 * does; null when the line names no export of the library. */
static HANDLE Leaks_Start(HMODULE library, const std::string &typed)
{
    CommandRecord *record = (CommandRecord *)HeapAlloc(GetProcessHeap(), 0, sizeof *record);
    if (record == NULL)
        return NULL;
    char name[KORV_LINE_SIZE];
    CommandProc proc = NULL;
    if (ParseCommandLine(typed.c_str(), record)) {
        FormExportName(record->argv[0], name, sizeof name);
        proc = (CommandProc)(void *)GetProcAddress(library, name);
    }
    HANDLE thread = proc ? CreateThread(NULL, 0, proc, record, 0, NULL) : NULL;
    if (thread == NULL)
        HeapFree(GetProcessHeap(), 0, record);
    return thread;
}

/* The thread's messages, then the windows that are not the utility
 * library's answered. */
static void Leaks_ServeWindows(void)
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    EnumWindows(Leaks_Window, 0);
}

/* Waits for the threads while answering the windows that are not the
 * utility library's; false when one of them did not end in time. */
static bool Leaks_Wait(std::vector<HANDLE> &threads)
{
    DWORD start = GetTickCount();
    bool ended = true;
    while (!threads.empty()) {
        DWORD got = MsgWaitForMultipleObjects((DWORD)threads.size(), threads.data(), FALSE, 20, QS_ALLINPUT);
        if (got < WAIT_OBJECT_0 + threads.size()) {
            CloseHandle(threads[got - WAIT_OBJECT_0]);
            threads.erase(threads.begin() + (got - WAIT_OBJECT_0));
            continue;
        }
        Leaks_ServeWindows();
        if (GetTickCount() - start > LEAKS_RUN_TIMEOUT_MS) {
            fprintf(stderr, "a command did not end within %d ms\n", LEAKS_RUN_TIMEOUT_MS);
            ended = false;
            for (HANDLE t : threads)
                CloseHandle(t);
            threads.clear();
        }
    }
    return ended;
}

/* Serves the thread's windows for LEAKS_SETTLE_MS. */
static void Leaks_Settle(void)
{
    for (DWORD start = GetTickCount(); GetTickCount() - start < LEAKS_SETTLE_MS;) {
        MsgWaitForMultipleObjects(0, NULL, FALSE, 20, QS_ALLINPUT);
        Leaks_ServeWindows();
    }
}

/* Runs the command's lines in turn, LEAKS_AT_ONCE at a time; false when a
 * run could not start or did not end. */
static bool Leaks_Run(HMODULE library, const LeaksCommand &c, int runs)
{
    int lines = c.lines[1] ? 2 : 1;
    for (int done = 0; done < runs;) {
        std::vector<HANDLE> threads;
        /* Lines that undo each other run one after the other. */
        int batch = lines == 2 ? 1 : LEAKS_AT_ONCE;
        for (int i = 0; i < batch && done < runs; i++, done++) {
            HANDLE t = Leaks_Start(library, Leaks_Expand(c.lines[done % lines]));
            if (t == NULL) {
                fprintf(stderr, "cannot start %s\n", c.lines[done % lines]);
                return false;
            }
            threads.push_back(t);
        }
        if (!Leaks_Wait(threads))
            return false;
    }
    return true;
}

/* The bytes in use in every heap of the process. */
static long long Leaks_HeapBytes(void)
{
    HANDLE heaps[256];
    DWORD count = GetProcessHeaps(256, heaps);
    long long bytes = 0;
    for (DWORD i = 0; i < count && i < 256; i++) {
        if (!HeapLock(heaps[i]))
            continue;
        PROCESS_HEAP_ENTRY entry;
        entry.lpData = NULL;
        while (HeapWalk(heaps[i], &entry))
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                bytes += entry.cbData;
        HeapUnlock(heaps[i]);
    }
    return bytes;
}

/* Handles are numbered in steps of 4 from 4; this process never comes
 * near the limit. */
#define LEAKS_HANDLE_LIMIT 0x20000

/* The process's open handles, each value asked for in turn: Wine's
 * GetProcessHandleCount answers 0 whatever is open. */
static long long Leaks_Handles(void)
{
    long long count = 0;
    DWORD flags;
    for (ULONG_PTR value = 4; value < LEAKS_HANDLE_LIMIT; value += 4)
        if (GetHandleInformation((HANDLE)value, &flags))
            count++;
    return count;
}

static std::string Leaks_Environment(const char *name, const char *fallback)
{
    char text[512] = "";
    DWORD got = GetEnvironmentVariableA(name, text, sizeof text);
    return got > 0 && got < sizeof text ? text : fallback;
}

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 4) {
        fprintf(stderr, "usage: bench_leaks FIXTURE [RUNS [WORD]]\n");
        return 255;
    }
    int runs = argc >= 3 ? atoi(argv[2]) : 1000;
    const char *word = argc == 4 ? argv[3] : "";
    leaks.fixture = argv[1];
    std::string http = Leaks_Environment("KORV_HTTP_URL", "http://127.0.0.1:1");
    leaks.http = http;
    leaks.ftp = Leaks_Environment("KORV_FTP_SERVER", "127.0.0.1:1");
    leaks.dsn = Leaks_Environment("KORV_ODBC_DSN", "KorvexTypes");
    leaks.pid = std::to_string(GetCurrentProcessId());
    char self[MAX_PATH];
    GetModuleFileNameA(NULL, self, sizeof self);
    leaks.folder = self;
    leaks.folder.resize(leaks.folder.rfind('\\'));
    UtilsSetBoxObserver(Leaks_Answer, NULL);

    printf("%-40s %6s %12s %12s %10s %13s  %s\n", "command", "runs", "heap before", "heap after",
           "heap grew", "handles", "verdict");
    int grew = 0;
    for (const LeaksCommand &c : kCommands) {
        if (strncmp(c.lines[0], word, strlen(word)) != 0)
            continue;
        HMODULE library = LoadLibraryA(c.library);
        std::string shown = c.lines[1] ? std::string(c.lines[0]) + " / " + c.lines[1] : c.lines[0];
        shown = shown.substr(0, 40);
        if (library == NULL || !Leaks_Run(library, c, LEAKS_WARM_UP)) {
            printf("%-40s %6d %12s %12s %10s %13s  %s\n", shown.c_str(), 0, "-", "-", "-", "-",
                   library ? "did not run" : "no library");
            grew++;
            continue;
        }
        Leaks_Settle();
        long long heapBefore = Leaks_HeapBytes(), handlesBefore = Leaks_Handles();
        DWORD start = GetTickCount();
        bool ran = Leaks_Run(library, c, runs);
        Leaks_Settle();
        long long heapAfter = Leaks_HeapBytes(), handlesAfter = Leaks_Handles();
        bool flat = ran && heapAfter - heapBefore < LEAKS_HEAP_MARGIN &&
                    handlesAfter - handlesBefore <= LEAKS_HANDLE_MARGIN;
        if (!flat)
            grew++;
        printf("%-40s %6d %12lld %12lld %10lld %6lld->%-6lld  %s (%lu ms)\n", shown.c_str(), runs,
               heapBefore, heapAfter, heapAfter - heapBefore, handlesBefore, handlesAfter,
               !ran ? "did not end" : flat ? "flat" : "GREW", (unsigned long)(GetTickCount() - start));
        fflush(stdout);
    }
    printf("margin: heap %d bytes, handles %d, after %d runs of each command\n", LEAKS_HEAP_MARGIN,
           LEAKS_HANDLE_MARGIN, runs);
    return grew;
}
