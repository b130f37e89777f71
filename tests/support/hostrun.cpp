#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include "hostrun.h"

using namespace korvtest;

/* Files of the build copied into the host's directory, and their names there. */
static const struct { const char *from, *to; } hostFiles[] = {
    { "korvex.exe", "korvex.exe" },
    { "korvhook.dll", "korvhook.dll" },
    { "korvutil.dll", "korvutil.dll" },
    { "hostapi.dll", "korvapi.dll" },
    { "hostext.dll", "korvcalc.dll" },
    { "hostext.dll", "korvgrep.dll" },
    { "hostfault.dll", "hostfault.dll" },
    { "hostbadload.dll", "hostbadload.dll" },
    { "cwdprobe.exe", "cwdprobe.exe" },
};

static std::string BuildDir()
{
    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, sizeof path);
    *strrchr(path, '\\') = '\0';
    return path;
}

HostRun::HostRun(const char *basic)
{
    /* A directory per test: other Wine processes keep the hook library of
     * an earlier host mapped, so its files cannot be replaced. */
    const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("host_") + test->test_suite_name() + "_" + test->name();
    for (char &c : name)
        if (c == '/')
            c = '_';
    dir = FreshDir(name);
    /* The history of an earlier test's host is no part of this one. */
    DeleteFileA(HistoryPath().c_str());
    DeleteFileA(FaultsPath().c_str());
    std::string build = BuildDir();
    for (const auto &f : hostFiles) {
        const char *from = lstrcmpiA(f.to, "korvapi.dll") == 0 ? basic : f.from;
        /* A run of the same test again finds the hook library still
         * mapped by other programs, in use and unchanged. */
        std::string to = dir + "\\" + f.to;
        if (!CopyFileA((build + "\\" + from).c_str(), to.c_str(), FALSE) &&
            GetFileAttributesA(to.c_str()) == INVALID_FILE_ATTRIBUTES)
            ADD_FAILURE() << "cannot copy " << from << " into " << dir << ": error " << GetLastError();
    }
}

HostRun::~HostRun()
{
    if (process.hProcess == NULL)
        return;
    if (Running()) {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, 5000);
    }
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
}

static bool StartProgram(const std::string &program, const std::string &directory,
                         PROCESS_INFORMATION *info)
{
    STARTUPINFOA startup;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    std::string commandLine = "\"" + program + "\"";
    return CreateProcessA(program.c_str(), &commandLine[0], NULL, NULL, FALSE, 0, NULL,
                          directory.c_str(), &startup, info) != 0;
}

bool HostRun::Start(const std::string &settings, const std::string &directory)
{
    if (process.hProcess != NULL) {
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
        process = PROCESS_INFORMATION();
    }
    window = NULL;
    WriteSettings(settings);
    /* A host that is still there (an earlier test's, on its way out) would
     * take this start for a second one, which only shows the first. */
    if (!WaitUntil([] { return FindWindowA("KorvexMainClass", NULL) == NULL; }, 5000)) {
        fprintf(stderr, "an earlier host's window is still there\n");
        return false;
    }
    if (!StartProgram(dir + "\\korvex.exe", directory.empty() ? dir : directory, &process)) {
        fprintf(stderr, "korvex.exe in %s did not start: error %lu\n", dir.c_str(), GetLastError());
        return false;
    }
    WaitUntil([&] {
        window = FindWindowA("KorvexMainClass", NULL);
        return window != NULL || !Running();
    });
    if (window == NULL) {
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        fprintf(stderr, "the host's window did not come up (exit code %lu)\n", code);
        return false;
    }
    thread = GetWindowThreadProcessId(window, NULL);
    /* The window is there; the start-up ends with the libraries loaded. */
    WaitForInputIdle(process.hProcess, kTimeout);
    return true;
}

DWORD HostRun::StartAgain()
{
    PROCESS_INFORMATION second;
    if (!StartProgram(dir + "\\korvex.exe", dir, &second))
        return ~0u;
    DWORD code = ~0u;
    if (WaitForSingleObject(second.hProcess, kTimeout) == WAIT_OBJECT_0)
        GetExitCodeProcess(second.hProcess, &code);
    CloseHandle(second.hProcess);
    CloseHandle(second.hThread);
    return code;
}

bool HostRun::Running()
{
    return process.hProcess && WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT;
}

bool HostRun::Visible()
{
    return IsWindowVisible(window) != 0;
}

bool HostRun::Show()
{
    PostMessageA(window, WM_USER, 0, 0);
    return WaitUntil([&] { return Visible(); });
}

HWND HostRun::Combo()
{
    return GetDlgItem(window, 200);
}

/* The visible top-level windows of the process. */
static std::vector<HWND> VisibleWindows(DWORD process)
{
    std::vector<HWND> windows;
    for (HWND w = NULL; (w = FindWindowExA(NULL, w, NULL, NULL)) != NULL;) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (pid == process && IsWindowVisible(w))
            windows.push_back(w);
    }
    return windows;
}

void HostRun::Enter(const std::string &line)
{
    Show();
    HWND edit = FindWindowExA(Combo(), NULL, "Edit", NULL);
    /* The combo box selects its whole text when it gets the focus, which
     * may come after the window shows: typed before, a first character
     * would be replaced by the second. */
    WaitUntil([&] { return FocusOf(window) == edit; }, 2000);
    SendMessageA(edit, WM_SETTEXT, 0, (LPARAM)"");
    TypeText(edit, line.c_str());
    std::vector<HWND> before = VisibleWindows(process.dwProcessId);
    PressKey(window, VK_RETURN);
    /* The key is through when the window hides, or (a built-in command,
     * which keeps the window) the host opens a new window (its message or
     * list, on a thread of its own) or has selected the recorded line in
     * the box for the next one; an empty line does none of these, so that
     * wait is short. */
    WaitUntil([&] {
        if (!Visible())
            return true;
        DWORD selection = (DWORD)SendMessageA(edit, EM_GETSEL, 0, 0);
        /* GetWindowTextLengthA of another process's edit control gives
         * 0 under Wine: it reads the window's own title, not the text. */
        int length = (int)SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0);
        if (length > 0 && LOWORD(selection) == 0 && HIWORD(selection) == length)
            return true;
        for (HWND w : VisibleWindows(process.dwProcessId))
            if (std::find(before.begin(), before.end(), w) == before.end())
                return true;
        return false;
    }, line.empty() ? 500 : kTimeout);
    /* The host selects the line before it hides the window: the key is
     * through once the window's thread has ended what it does for it. */
    DWORD_PTR answer;
    SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, kTimeout, &answer);
}

bool HostRun::PressXKeys(const std::string &keys)
{
    RECT r;
    GetWindowRect(FindWindowExA(Combo(), NULL, "Edit", NULL), &r);
    char move[96];
    _snprintf(move, sizeof move, "mousemove %ld %ld click 1 ", r.right - 4, (r.top + r.bottom) / 2);
    move[sizeof move - 1] = '\0';
    return RunXdotool(keys.empty() ? std::string(move) : move + std::string("key ") + keys);
}

bool HostRun::Close()
{
    PostMessageA(window, WM_CLOSE, 0, 0);
    return WaitForSingleObject(process.hProcess, kTimeout) == WAIT_OBJECT_0;
}

std::vector<std::string> HostRun::History()
{
    /* Wine hands CB_GETLBTEXT from another process back cut to one
     * character, so each entry is selected and read from the edit field. */
    std::vector<std::string> entries;
    HWND combo = Combo();
    HWND edit = FindWindowExA(combo, NULL, "Edit", NULL);
    LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; i++) {
        SendMessageA(combo, CB_SETCURSEL, i, 0);
        entries.push_back(WindowText(edit));
    }
    return entries;
}

RECT HostRun::Rect()
{
    RECT r = {};
    GetWindowRect(window, &r);
    return r;
}

std::string HostRun::Log()
{
    return ReadFileText(dir + "\\events.log");
}

bool HostRun::WaitLog(const std::string &needle, DWORD timeout)
{
    return WaitUntil([&] { return Log().find(needle) != std::string::npos; }, timeout);
}

MsgBoxInfo HostRun::AnswerMessage(DWORD timeout)
{
    MsgBoxInfo info;
    HWND box = WaitForMsgBox(0, timeout);
    if (box == NULL)
        return info;
    DWORD pid = 0;
    GetWindowThreadProcessId(box, &pid);
    if (pid != process.dwProcessId)
        return info;
    info = ReadMsgBox(box);
    PressKey(box, VK_RETURN);
    WaitGone(box);
    return info;
}

/* The key's value in the settings file as it is now; false when missing. */
static bool SettingNow(const char *section, const char *key, int *value)
{
    std::string text = ReadFileText(SettingsPath()), current;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > 1 && line[0] == '[' && line.back() == ']') {
            current = line.substr(1, line.size() - 2);
            continue;
        }
        size_t equals = line.find('=');
        if (equals != std::string::npos && lstrcmpiA(current.c_str(), section) == 0
            && lstrcmpiA(line.substr(0, equals).c_str(), key) == 0) {
            *value = atoi(line.c_str() + equals + 1);
            return true;
        }
    }
    return false;
}

std::string HistoryPath()
{
    return WindowsDir() + "\\korvex.his";
}

std::string FaultsPath()
{
    return WindowsDir() + "\\korvex.flt";
}

int SettingInt(const char *section, const char *key, int missing)
{
    /* Read from the file itself: the profile functions of this process may
     * hold an older copy than the host has just written.  The host rewrites
     * the whole file for every key, so a key missing for a moment is read
     * again. */
    int value = missing;
    WaitUntil([&] { return SettingNow(section, key, &value); }, 300);
    return value;
}

bool RunXdotool(const std::string &arguments)
{
    /* Wine starts a Unix program but reports failure and gives no handle to
     * wait on, so the tool runs under a shell that leaves a mark when it is
     * done. */
    static int runs;
    char mark[64];
    _snprintf(mark, sizeof mark, "/tmp/korvhost-xdotool-%lu-%d", GetCurrentProcessId(), ++runs);
    mark[sizeof mark - 1] = '\0';
    std::string markPath = std::string("Z:") + mark;
    for (char &c : markPath)
        if (c == '/')
            c = '\\';
    DeleteFileA(markPath.c_str());

    std::string commandLine = "/bin/sh -c \"/usr/bin/xdotool " + arguments + "; touch " + mark + "\"";
    PROCESS_INFORMATION info = {};
    STARTUPINFOA startup;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    if (CreateProcessA("Z:\\bin\\sh", &commandLine[0], NULL, NULL, FALSE, 0, NULL, NULL,
                       &startup, &info)) {
        CloseHandle(info.hProcess);
        CloseHandle(info.hThread);
    }
    bool done = WaitUntil([&] { return GetFileAttributesA(markPath.c_str()) != INVALID_FILE_ATTRIBUTES; });
    DeleteFileA(markPath.c_str());
    return done;
}
