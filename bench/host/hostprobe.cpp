/*
 * Measurements of a running host for the benchmarks.
 *   ws <class>        working set in KiB of the process owning the window
 *   enter <line>      types the line into the host's command box and presses
 *                     Enter, then waits until the window has hidden
 *   close <class>     closes the window of that class as the user does
 *   latency <n>       presses Ctrl+Alt+Space n times with xdotool over a
 *                     focused window of its own and prints the median
 *                     milliseconds until the host window is shown and in
 *                     front, then the median for a plain Shift press to
 *                     reach the focused window (the cost of the tool and
 *                     of X alone); both go with no delay between the
 *                     chord's keys, so that their difference is the host's;
 *                     last the way the key came: "system" when the host
 *                     holds the combination as its system hot key, "hook"
 *                     when only its hook can take it
 *   hookstart <exe>   starts the host (the program given) while holding
 *                     Ctrl+Alt+Space itself, answers No when the host says
 *                     that another program holds it, and lets it go: the
 *                     host then has the key through its hook alone
 *   jobs <n> <runs>   enters jobs in the host's command box runs times and
 *                     prints the median milliseconds until its list shows
 *                     the n running commands
 *   complete <dir> <n> completes "dir <dir>\" with Tab in the host's command
 *                     box n times (every name in the directory matches) and
 *                     prints the median milliseconds, then the median of a
 *                     plain FindFirstFile/FindNextFile pass over the same
 *                     directory
 */
#include <windows.h>
#include <psapi.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include <string>
#include <vector>
#include "korvnames.h"

static HWND Probe_Wait(const char *className, bool visible, DWORD timeout)
{
    DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        HWND w = FindWindowA(className, NULL);
        if (w && (IsWindowVisible(w) != 0) == visible)
            return w;
        if (GetTickCount() - start > timeout)
            return NULL;
        MsgWaitForMultipleObjects(0, NULL, FALSE, 1, QS_ALLINPUT);
    }
}

static int Probe_WorkingSet(const char *className)
{
    HWND w = FindWindowA(className, NULL);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    if (!w || !process || !GetProcessMemoryInfo(process, &counters, sizeof counters)) {
        fprintf(stderr, "no process for class %s\n", className);
        return 1;
    }
    printf("%lu\n", (unsigned long)(counters.WorkingSetSize / 1024));
    CloseHandle(process);
    return 0;
}

static int Probe_Enter(const char *line)
{
    HWND host = FindWindowA("KorvexMainClass", NULL);
    PostMessageA(host, WM_USER, 0, 0);
    if (!Probe_Wait("KorvexMainClass", true, 5000))
        return 1;
    HWND edit = FindWindowExA(GetDlgItem(host, 200), NULL, "Edit", NULL);
    SendMessageA(edit, WM_SETTEXT, 0, (LPARAM)line);
    PostMessageA(host, WM_COMMAND, 1, 0);
    return Probe_Wait("KorvexMainClass", false, 5000) ? 0 : 1;
}

static int keyDowns;

static LRESULT CALLBACK Target_Proc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN)
        keyDowns++;
    return DefWindowProcA(w, msg, wParam, lParam);
}

/* Starts xdotool with the arguments under a shell; the press happens a few
 * milliseconds later. */
static void Probe_Xdotool(const std::string &arguments)
{
    std::string commandLine = "/bin/sh -c \"/usr/bin/xdotool " + arguments + "\"";
    PROCESS_INFORMATION info = {};
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    if (CreateProcessA("Z:\\bin\\sh", &commandLine[0], NULL, NULL, FALSE, 0, NULL, NULL,
                       &startup, &info)) {
        CloseHandle(info.hProcess);
        CloseHandle(info.hThread);
    }
}

static double Probe_Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

static double Probe_Now()
{
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * (double)count.QuadPart / (double)frequency.QuadPart;
}

static bool Probe_Until(bool (*done)(HWND), HWND w, DWORD timeout)
{
    DWORD start = GetTickCount();
    while (!done(w)) {
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        if (GetTickCount() - start > timeout)
            return false;
    }
    return true;
}

static bool Host_InFront(HWND host) { return IsWindowVisible(host) && GetForegroundWindow() == host; }
static bool Host_Hidden(HWND host) { return !IsWindowVisible(host); }
static bool Target_GotKey(HWND) { return keyDowns > 0; }

/* The way the hot key reaches the host: its system hot key when the host
 * holds the combination (so that this program cannot take it), else the
 * hook alone. */
static const char *Probe_KeyPath(void)
{
    if (RegisterHotKey(NULL, 1, MOD_CONTROL | MOD_ALT, VK_SPACE)) {
        UnregisterHotKey(NULL, 1);
        return "hook";
    }
    return GetLastError() == ERROR_HOTKEY_ALREADY_REGISTERED ? "system" : "unknown";
}

static int Probe_Latency(int presses)
{
    HWND host = FindWindowA("KorvexMainClass", NULL);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Target_Proc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "BenchKeyTarget";
    RegisterClassA(&wc);
    HWND target = CreateWindowA("BenchKeyTarget", "target", WS_POPUP | WS_VISIBLE, 700, 600, 300,
                                200, NULL, NULL, wc.hInstance, NULL);
    std::vector<double> hotKey, plain;
    for (int i = 0; i < presses; i++) {
        SetForegroundWindow(target);
        SetFocus(target);
        double start = Probe_Now();
        Probe_Xdotool("mousemove 850 700 key --delay 0 ctrl+alt+space");
        if (!Probe_Until(Host_InFront, host, 5000)) {
            fprintf(stderr, "press %d: the host did not come up\n", i);
            return 1;
        }
        hotKey.push_back(Probe_Now() - start);
        PostMessageA(host, WM_COMMAND, 2, 0);
        Probe_Until(Host_Hidden, host, 5000);

        SetForegroundWindow(target);
        SetFocus(target);
        keyDowns = 0;
        start = Probe_Now();
        Probe_Xdotool("mousemove 850 700 key --delay 0 shift");
        if (!Probe_Until(Target_GotKey, target, 5000)) {
            fprintf(stderr, "press %d: the plain key did not arrive\n", i);
            return 1;
        }
        plain.push_back(Probe_Now() - start);
    }
    printf("%.3f %.3f %s\n", Probe_Median(hotKey), Probe_Median(plain), Probe_KeyPath());
    return 0;
}

static int Probe_HookStart(const char *program)
{
    if (!RegisterHotKey(NULL, 1, MOD_CONTROL | MOD_ALT, VK_SPACE)) {
        fprintf(stderr, "Ctrl+Alt+Space is taken already\n");
        return 1;
    }
    std::string commandLine = std::string("\"") + program + "\"";
    PROCESS_INFORMATION info = {};
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    if (!CreateProcessA(program, &commandLine[0], NULL, NULL, FALSE, 0, NULL, NULL, &startup,
                        &info))
        return 1;
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
    HWND box = Probe_Wait(KORV_MSGBOX_CLASS, true, 10000);
    HWND no = box ? FindWindowExA(box, NULL, "Button", "No") : NULL;
    if (no == NULL) {
        fprintf(stderr, "the host did not say that the key is held\n");
        return 1;
    }
    PostMessageA(no, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    PostMessageA(no, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    for (DWORD start = GetTickCount(); IsWindow(box); Sleep(10))
        if (GetTickCount() - start > 5000)
            return 1;
    UnregisterHotKey(NULL, 1);
    return 0;
}

static BOOL CALLBACK Probe_FindRichEdit(HWND child, LPARAM found)
{
    char name[32];
    if (GetClassNameA(child, name, sizeof name) && _strnicmp(name, "RichEdit", 8) == 0) {
        *(HWND *)found = child;
        return FALSE;
    }
    return TRUE;
}

/* The lines that a display box of another process shows. */
static int Probe_BoxLines(HWND box)
{
    HWND control = NULL;
    EnumChildWindows(box, Probe_FindRichEdit, (LPARAM)&control);
    if (control == NULL)
        return 0;
    std::string text((size_t)SendMessageA(control, WM_GETTEXTLENGTH, 0, 0) + 1, '\0');
    text.resize((size_t)SendMessageA(control, WM_GETTEXT, text.size(), (LPARAM)&text[0]));
    int lines = (int)std::count(text.begin(), text.end(), '\n');
    return lines + (!text.empty() && text.back() != '\n');
}

static HWND jobsBox;
static int jobsLines;

static bool Jobs_Listed(HWND)
{
    jobsBox = FindWindowA(NULL, "Korvex Jobs");
    return jobsBox != NULL && IsWindowVisible(jobsBox) && Probe_BoxLines(jobsBox) == jobsLines;
}

static bool Jobs_Closed(HWND) { return !IsWindow(jobsBox); }

static int Probe_Jobs(int commands, int runs)
{
    HWND host = FindWindowA("KorvexMainClass", NULL);
    HWND edit = FindWindowExA(GetDlgItem(host, 200), NULL, "Edit", NULL);
    if (edit == NULL)
        return 1;
    jobsLines = commands + 1;       /* a line of headings, then one a command */
    std::vector<double> listing;
    for (int i = 0; i < runs; i++) {
        PostMessageA(host, WM_USER, 0, 0);
        if (!Probe_Wait("KorvexMainClass", true, 5000))
            return 1;
        SendMessageA(edit, WM_SETTEXT, 0, (LPARAM)"jobs");
        double start = Probe_Now();
        PostMessageA(host, WM_COMMAND, 1, 0);
        if (!Probe_Until(Jobs_Listed, NULL, 5000)) {
            fprintf(stderr, "run %d: jobs did not list %d commands\n", i, commands);
            return 1;
        }
        listing.push_back(Probe_Now() - start);
        PostMessageA(jobsBox, WM_SYSCOMMAND, SC_CLOSE, 0);
        if (!Probe_Until(Jobs_Closed, NULL, 5000))
            return 1;
    }
    PostMessageA(host, WM_COMMAND, 2, 0);
    printf("%.1f\n", Probe_Median(listing));
    return 0;
}

/* One pass over the directory with the fewest calls: the floor that
 * any completion pays. */
static int Probe_FindPass(const std::string &pattern)
{
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(pattern.c_str(), &data);
    int count = 0;
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    do
        count++;
    while (FindNextFileA(find, &data));
    FindClose(find);
    return count;
}

static int Probe_Complete(const char *directory, int runs)
{
    HWND host = FindWindowA("KorvexMainClass", NULL);
    HWND edit = FindWindowExA(GetDlgItem(host, 200), NULL, "Edit", NULL);
    if (edit == NULL)
        return 1;
    std::string line = std::string("dir ") + directory + "\\";
    std::vector<double> completion, pass;
    for (int i = 0; i < runs; i++) {
        SendMessageA(edit, WM_SETTEXT, 0, (LPARAM)line.c_str());
        SendMessageA(edit, EM_SETSEL, line.size(), line.size());
        double start = Probe_Now();
        /* The host completes while it handles the key, so the send
         * returns with the name in the box. */
        SendMessageA(edit, WM_KEYDOWN, VK_TAB, 1);
        completion.push_back(Probe_Now() - start);
        char text[600];
        SendMessageA(edit, WM_GETTEXT, sizeof text, (LPARAM)text);
        if (strlen(text) <= line.size()) {
            fprintf(stderr, "nothing completed: %s\n", text);
            return 1;
        }
        start = Probe_Now();
        int entries = Probe_FindPass(std::string(directory) + "\\*");
        pass.push_back(Probe_Now() - start);
        if (entries < 2)
            return 1;
    }
    printf("%.1f %.1f\n", Probe_Median(completion), Probe_Median(pass));
    return 0;
}

int main(int argc, char **argv)
{
    if (argc == 3 && !strcmp(argv[1], "ws"))
        return Probe_WorkingSet(argv[2]);
    if (argc == 3 && !strcmp(argv[1], "enter"))
        return Probe_Enter(argv[2]);
    if (argc == 3 && !strcmp(argv[1], "close"))
        return PostMessageA(FindWindowA(argv[2], NULL), WM_CLOSE, 0, 0) ? 0 : 1;
    if (argc == 3 && !strcmp(argv[1], "latency"))
        return Probe_Latency(atoi(argv[2]));
    if (argc == 4 && !strcmp(argv[1], "complete"))
        return Probe_Complete(argv[2], atoi(argv[3]));
    if (argc == 3 && !strcmp(argv[1], "hookstart"))
        return Probe_HookStart(argv[2]);
    if (argc == 4 && !strcmp(argv[1], "jobs"))
        return Probe_Jobs(atoi(argv[2]), atoi(argv[3]));
    fprintf(stderr, "usage: bench_hostprobe ws|close <class> | enter <line> | latency <n> | "
                    "complete <dir> <n> | hookstart <exe> | jobs <n> <runs>\n");
    return 2;
}
