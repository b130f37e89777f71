/*
 * Runs the host program in a directory of its own and lets a test work it from outside, with
 * window messages, keys and the files it writes. The constructor fills the directory; Start writes
 * the settings, launches the program and sets the process, window and thread that the other
 * methods use, so it must succeed before them. After Close the same object can be started again in
 * the same directory, with what the last run left there. The destructor ends a host that is still
 * running.
 */
#include <gtest/gtest.h>
#include <string.h>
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
    { "cwdprobe.exe", "cwdprobe.exe" },
};

// Cuts the path of the test program at its last backslash: "Z:\build\tests.exe" gives "Z:\build".
static std::string BuildDir()
{
    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, sizeof path);
    *strrchr(path, '\\') = '\0';
    return path;
}

HostRun::HostRun()
{
    /* A directory per test: other Wine processes keep the hook library of
     * an earlier host mapped, so its files cannot be replaced. */
    const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
    // Needs a running test, since current_test_info is null outside one. Tests from a table have
    // slashes in their names, which would be read as directories: "Table/HostPlace" becomes
    // "Table_HostPlace".
    std::string name = std::string("host_") + test->test_suite_name() + "_" + test->name();
    for (char &c : name)
        if (c == '/')
            c = '_';
    dir = FreshDir(name);
    std::string build = BuildDir();
    for (const auto &f : hostFiles)
        CopyFileA((build + "\\" + f.from).c_str(), (dir + "\\" + f.to).c_str(), FALSE);
}

HostRun::~HostRun()
{
    if (process.hProcess == NULL)
        return;
    // A test that stopped early leaves its host running. TerminateProcess returns before the
    // process is gone, hence the wait of up to 5 seconds, so that the next test does not find the
    // old window.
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
    // Quoted, so that a path with spaces stays one argument. CreateProcess takes a writable
    // buffer, which is why the string's own storage is passed.
    std::string commandLine = "\"" + program + "\"";
    return CreateProcessA(program.c_str(), &commandLine[0], NULL, NULL, FALSE, 0, NULL,
                          directory.c_str(), &startup, info) != 0;
}

bool HostRun::Start(const std::string &settings, const std::string &directory)
{
    // Only the handles are dropped here; an earlier host is not ended, so call Close first. The
    // structure is cleared so that the destructor does not close them twice if this launch fails.
    if (process.hProcess != NULL) {
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
        process = PROCESS_INFORMATION();
    }
    window = NULL;
    WriteSettings(settings);
    if (!StartProgram(dir + "\\korvex.exe", directory.empty() ? dir : directory, &process))
        return false;
    // The window is found by its class alone, so no other host may be open. The wait also ends
    // when the process does, and a failed start need not use up the time.
    WaitUntil([&] {
        window = FindWindowA("KorvexMainClass", NULL);
        return window != NULL || !Running();
    });
    if (window == NULL)
        return false;
    thread = GetWindowThreadProcessId(window, NULL);
    /* The window is there; the start-up ends with the libraries loaded. */
    WaitForInputIdle(process.hProcess, kTimeout);
    return true;
}

// Launches the program once more beside the running one and gives its exit code, or ~0u if it does
// not start or does not end in time. The members of this object stay as they are.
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
    // A wait of 0 only looks: a process handle is signalled once the process has ended, so a
    // timeout means that it still runs.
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

void HostRun::Enter(const std::string &line)
{
    Show();
    HWND edit = FindWindowExA(Combo(), NULL, "Edit", NULL);
    // Text left from before would otherwise stand in front of the line.
    SendMessageA(edit, WM_SETTEXT, 0, (LPARAM)"");
    TypeText(edit, line.c_str());
    PressKey(window, VK_RETURN);
    /* A round trip: the key has reached the host's window thread. */
    DWORD_PTR ignored;
    // This does not wait for the command to finish; callers follow with WaitLog or AnswerMessage.
    // The time limit keeps a host that hangs from hanging the test.
    SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, kTimeout, &ignored);
}

// True only if the process has ended in time. The handles stay open until the next Start or the
// destructor.
bool HostRun::Close()
{
    PostMessageA(window, WM_CLOSE, 0, 0);
    return WaitForSingleObject(process.hProcess, kTimeout) == WAIT_OBJECT_0;
}

std::vector<std::string> HostRun::History()
{
    std::vector<std::string> entries;
    HWND combo = Combo();
    LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; i++) {
        char text[600] = "";
        // The length leaves out the final zero, so up to 599 characters fit. A longer entry is
        // recorded as an empty string, which keeps the number and order of entries right.
        if (SendMessageA(combo, CB_GETLBTEXTLEN, i, 0) < (LRESULT)sizeof text)
            SendMessageA(combo, CB_GETLBTEXT, i, (LPARAM)text);
        entries.push_back(text);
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
    // A box of another process is neither read nor closed. The caller then gets an empty
    // MsgBoxInfo, as when no box comes, and its comparison of the text fails.
    if (pid != process.dwProcessId)
        return info;
    info = ReadMsgBox(box);
    PressKey(box, VK_RETURN);
    WaitGone(box);
    return info;
}

int SettingInt(const char *section, const char *key, int missing)
{
    // With all three names null this drops the cached copy of the file, so that the read below
    // sees what the host process has written.
    WritePrivateProfileStringA(NULL, NULL, NULL, "korvex.ini");
    return (int)GetPrivateProfileIntA(section, key, missing, "korvex.ini");
}

bool RunXdotool(const std::string &arguments)
{
    PROCESS_INFORMATION info;
    STARTUPINFOA startup;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    // CreateProcess gets the program by its path on Wine's Z: drive; the first word here only
    // serves as the program's name in its argument list.
    std::string commandLine = "/usr/bin/xdotool " + arguments;
    if (!CreateProcessA("Z:\\usr\\bin\\xdotool", &commandLine[0], NULL, NULL, FALSE, 0, NULL,
                        NULL, &startup, &info))
        return false;
    // Waiting for the end means the keys and mouse moves have been sent when this returns. The
    // exit code is not looked at.
    bool ended = WaitForSingleObject(info.hProcess, kTimeout) == WAIT_OBJECT_0;
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
    return ended;
}
