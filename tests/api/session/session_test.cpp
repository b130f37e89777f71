/*
 * Tests the commands that deal with the session: memory, date, time, start, exit, nothing and the
 * usage texts. Most run a command on a thread of this process, answer its message and check its
 * exit code. The exit tests put fakes in place of the calls that log off, reboot or shut down, and
 * a window of the host's class receives the close; all of these write to one list, exitCalls,
 * whose order is compared. A last group starts the real host and types exit into it.
 */
#include <gtest/gtest.h>
#include <string.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "command.h"
#include "hostrun.h"

using namespace korvtest;

// Cuts the path of the running test program at its last backslash, so the result has no backslash
// at its end and callers add one.
static std::string BinDir()
{
    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, sizeof path);
    *strrchr(path, '\\') = '\0';
    return path;
}

/* The command's message, answered with OK, after which it ends with the code. */
static std::string OnlyMessage(const std::string &typed, DWORD code = 0)
{
    Command command(kBasicLibrary, typed);
    std::string text = command.Message().text;
    EXPECT_EQ(command.Exit(), code) << typed;
    return text;
}

/* The extended status: a machine with more than 2 GiB showed 2097151 K. */
TEST(SessionMemory, FourLinesFromTheSystemsMemoryStatus)
{
    WriteSettings("");
    MEMORYSTATUSEX status;
    memset(&status, 0, sizeof status);
    // The size must be filled in before the call, which fails without it.
    status.dwLength = sizeof status;
    GlobalMemoryStatusEx(&status);
    for (const char *typed : { "memory", "mem" }) {
        std::string text = OnlyMessage(typed);
        std::istringstream lines(text);
        std::string total, used, pageTotal, pageUsed;
        // getline splits at the line feed and leaves the carriage return, which is why the
        // expected totals end in "\r".
        std::getline(lines, total);
        std::getline(lines, used);
        std::getline(lines, pageTotal);
        std::getline(lines, pageUsed);
        EXPECT_EQ(total, "Total memory available:  " + std::to_string(status.ullTotalPhys / 1024) + " K\r") << typed;
        EXPECT_EQ(pageTotal, "Total pagefile available:  " + std::to_string(status.ullTotalPageFile / 1024) + " K\r");
        // The load can change between the two readings, so the percentages are checked for their
        // range only; -1 lies outside it.
        int percent = -1, pagePercent = -1;
        ASSERT_EQ(sscanf(used.c_str(), "Percentage memory used:  %d %%", &percent), 1) << used;
        ASSERT_EQ(sscanf(pageUsed.c_str(), "Percentage pagefile used:  %d", &pagePercent), 1) << pageUsed;
        EXPECT_GE(percent, 0);
        EXPECT_LE(percent, 100);
        EXPECT_GE(pagePercent, 0);
        EXPECT_LE(pagePercent, 100);
    }
}

/* What a command reports carries the information icon; a refusal keeps
 * the warning. */
TEST(SessionMessages, InformationIsShownAsInformation)
{
    WriteSettings("");
    // The start column holds only the part of the text that does not change from run to run. The
    // last row is the refusal, which also ends with 1 instead of 0.
    const struct {
        const char *typed, *icon, *start;
        DWORD code;
    } cases[] = {
        { "memory", "information", "Total memory available:  ", 0 },
        { "date", "information", "The date is ", 0 },
        { "time", "information", "The time is ", 0 },
        { "date xx", "warning", "xx is not a valid date.", 1 },
    };
    for (const auto &c : cases) {
        Command command(kBasicLibrary, c.typed);
        MsgBoxInfo message = command.Message();
        EXPECT_EQ(message.icon, c.icon) << c.typed;
        EXPECT_EQ(message.text.rfind(c.start, 0), 0u) << c.typed << ": " << message.text;
        EXPECT_EQ(command.Exit(), c.code) << c.typed;
    }
}

TEST(SessionUsage, EachCommandShowsItsText)
{
    WriteSettings("");
    // start without a program shows its usage just as -? does, even when a valid flag was given,
    // and showing usage counts as success.
    const std::pair<const char *, const char *> cases[] = {
        { "mem -?", "memory/mem\r\n - display memory usage." },
        { "start -?", "start -d<directory> -p<priority> -s -w<style> <app> [args]\r\n - run an application." },
        { "start", "start -d<directory> -p<priority> -s -w<style> <app> [args]\r\n - run an application." },
        { "start -p1", "start -d<directory> -p<priority> -s -w<style> <app> [args]\r\n - run an application." },
        { "exit -?", "exit -w0/1/2/3/4 [logoff/shutdown/reboot]\r\n - exit and optionally log off /shut down NT /reboot the PC." },
        { "help -?", "help\r\n - open the Korvex help file." },
        { "about -?", "about/ver\r\n - display the About dialog box." },
    };
    for (const auto &c : cases)
        EXPECT_EQ(OnlyMessage(c.first), c.second) << c.first;
}

/* The probe program writes what it was started with into a file. */
static std::map<std::string, std::string> StartProbe(const std::string &typed, const std::string &out)
{
    // A file left by an earlier case would end the wait below at once with old values.
    DeleteFileA(out.c_str());
    // Set before the command runs, so that the program it starts can inherit the variable.
    SetEnvironmentVariableA("KORV_PROBE_OUT", out.c_str());
    Command start(kBasicLibrary, typed);
    EXPECT_EQ(start.Exit(), 0u) << typed;
    std::map<std::string, std::string> seen;
    // The command may end before the program has written anything, so its end is not enough; the
    // file must have content.
    EXPECT_TRUE(WaitUntil([&] { return !ReadFileText(out).empty(); })) << typed;
    std::istringstream lines(ReadFileText(out));
    // A line is split at its first equals sign, so "cmdline=p a=b" gives the key cmdline and the
    // value "p a=b".
    for (std::string line; std::getline(lines, line);)
        seen[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
    return seen;
}

TEST(SessionStart, ArgumentsDirectoryAndWindowState)
{
    WriteSettings("");
    std::string dir = FreshDir("session_start"), work = Path(dir, "WORK");
    MakeDir(work);
    std::string probe = BinDir() + "\\korvprobe.exe", out = Path(dir, "probe.txt");
    struct Case {
        std::string typed, cmdline, cwd;
        // The window state expected from -w: 1 is minimized, 2 is maximized, and without the flag
        // it is normal. Without -d the program is expected to run in the directory it lies in.
        int show;
    } cases[] = {
        /* The argument text begins with a blank, and the launcher puts one
         * of its own before it. */
        { "start -w1 " + probe + " a.txt", probe + "  a.txt", BinDir(), SW_SHOWMINIMIZED },
        { "start -w2 -d" + work + " " + probe, probe, work, SW_SHOWMAXIMIZED },
        { "start " + probe + " x y", probe + "  x y", BinDir(), SW_SHOWNORMAL },
    };
    for (const Case &c : cases) {
        auto seen = StartProbe(c.typed, out);
        EXPECT_EQ(seen["cmdline"], c.cmdline) << c.typed;
        // Compared without regard to case, as Windows paths may differ in it and still name the
        // same directory.
        EXPECT_EQ(lstrcmpiA(seen["cwd"].c_str(), c.cwd.c_str()), 0) << c.typed << ": " << seen["cwd"];
        EXPECT_EQ(seen["show"], std::to_string(c.show)) << c.typed;
    }
}

TEST(SessionStart, AValueOutsideOneToThreeEndsSilently)
{
    WriteSettings("");
    /* A message box would hold the thread: ending with 1 means none came. */
    for (const char *typed : { "start -p4 korvprobe.exe", "start -w9 korvprobe.exe", "start -p korvprobe.exe" }) {
        Command start(kBasicLibrary, typed);
        EXPECT_EQ(start.Exit(), 1u) << typed;
    }
    // An unknown flag, unlike a bad value, does bring a message, and it names the flag in upper
    // case.
    EXPECT_EQ(OnlyMessage("start -x korvprobe.exe", 1), "Command START: Unknown flag X.");
}

/* What exit asked of the system, through the library's seam. */
static std::vector<std::string> exitCalls;
// What the two fakes return. TRUE stands for success; SetUp restores it, and a test sets FALSE to
// play a refusal.
static BOOL exitResult = TRUE, privilegeResult = TRUE;

static BOOL WINAPI Fake_ExitWindows(UINT flags, DWORD)
{
    // Flags are compared as a whole, so a combination is not taken for a plain request: EWX_REBOOT
    // with EWX_FORCE, 2 and 4, is noted as "flags 6".
    exitCalls.push_back(flags == EWX_LOGOFF ? "logoff" : flags == EWX_SHUTDOWN ? "shutdown"
                        : flags == EWX_REBOOT ? "reboot" : "flags " + std::to_string(flags));
    return exitResult;
}

static BOOL WINAPI Fake_Privilege(BOOL enable)
{
    // Noted before the result is given, so a refused request for the privilege is in the list too.
    exitCalls.push_back(enable ? "privilege on" : "privilege off");
    return privilegeResult;
}

static LRESULT CALLBACK FakeHost_Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The close is noted and goes no further. DefWindowProcA would destroy the window, and the
    // handle kept in the fixture would no longer be valid for TearDown.
    if (message == WM_CLOSE) {
        exitCalls.push_back("close");
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

/* A window of the host's class in this process, with the seam in place:
 * nothing here reaches the logon session. */
class SessionExit : public testing::Test {
protected:
    typedef BOOL (WINAPI *ExitProc)(UINT, DWORD);
    typedef BOOL (WINAPI *PrivilegeProc)(BOOL);
    // The pointer types and calling convention must match the exported function, as the cast from
    // GetProcAddress checks nothing.
    typedef void (WINAPI *Seam)(ExitProc, PrivilegeProc);
    HWND host = NULL;
    Seam seam = nullptr;

    void SetUp() override
    {
        WriteSettings("");
        exitCalls.clear();
        exitResult = privilegeResult = TRUE;
        HMODULE api = LoadLibraryA("korvapi.dll");
        ASSERT_NE(api, nullptr);
        /* ApiExitSeam, exported by ordinal only. */
        seam = (Seam)(void *)GetProcAddress(api, MAKEINTRESOURCEA(6));
        // Without the seam an exit test would act on the real session, so a failure here must stop
        // the test before its body runs.
        ASSERT_NE(seam, nullptr);
        seam(Fake_ExitWindows, Fake_Privilege);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = FakeHost_Proc;
        wc.hInstance = GetModuleHandleA(NULL);
        wc.lpszClassName = "KorvexMainClass";
        // From the second test on the class exists already and the call fails, which does no harm:
        // the class from the first call is still there for CreateWindowA.
        RegisterClassA(&wc);
        // The window is created without WS_VISIBLE and so does not appear on the screen.
        host = CreateWindowA("KorvexMainClass", "Korvex", WS_OVERLAPPED, 0, 0, 10, 10, NULL, NULL,
                             wc.hInstance, NULL);
        ASSERT_NE(host, nullptr);
    }
    void TearDown() override
    {
        // A test that destroys the window itself must set host to NULL, as the one for a missing
        // host does.
        if (host)
            DestroyWindow(host);
        // Takes the fakes out again, so that they do not stay in place beyond this test.
        if (seam)
            seam(nullptr, nullptr);
    }
    /* Runs the line, answers its question (if one comes) and returns the
     * calls once the posted close has been seen. */
    std::vector<std::string> Run(const std::string &typed, std::string *question, const char *answer)
    {
        // The list in exitCalls grows from run to run, so a test that calls Run twice clears it in
        // between.
        Command exit(kBasicLibrary, typed);
        HWND box = NULL;
        // Ends on whichever comes first, a question or the end of the thread; a command that asks
        // nothing would otherwise use up the whole wait.
        WaitUntil([&] {
            box = WaitForMsgBox(exit.thread.id, 0);
            return box != NULL || WaitForSingleObject(exit.thread.handle, 0) == WAIT_OBJECT_0;
        });
        // Without a box the caller's string is left as it was, so an empty one that stays empty
        // shows that nothing was asked.
        if (box) {
            *question = ReadMsgBox(box).text;
            PressButton(box, answer);
        }
        // The code is 0 after a "No" as well: declining is not a failure.
        EXPECT_EQ(exit.Exit(), 0u) << typed;
        // The window belongs to this thread, so a posted WM_CLOSE reaches FakeHost_Proc only when
        // messages are dispatched here; without this "close" would be missing from the list.
        Pump();
        return exitCalls;
    }
};

// One row of the table below. An empty question means that none may come, and the answer is then
// not used; calls must match in order, and an empty list means that nothing was done.
struct ExitCase {
    const char *name, *settings, *typed, *question, *answer;
    std::vector<std::string> calls;
};

// googletest finds this by the type of its argument and prints the row's name in its reports
// instead of the bytes of the struct.
static void PrintTo(const ExitCase &c, std::ostream *os) { *os << c.name; }

class SessionExitLevels : public SessionExit, public testing::WithParamInterface<ExitCase> {};

TEST_P(SessionExitLevels, AskAtTheirLevelsAndAct)
{
    const ExitCase &c = GetParam();
    // Replaces the empty settings written by SetUp, and must come before Run so that the command
    // starts with them.
    WriteSettings(c.settings);
    std::string question;
    EXPECT_EQ(Run(c.typed, &question, c.answer), c.calls) << c.typed;
    EXPECT_EQ(question, c.question) << c.typed;
}

// The privilege is held only around the request: switched on before it and off after it.
static const std::vector<std::string> kReboot = { "privilege on", "reboot", "privilege off" };
static const std::vector<std::string> kShutdown = { "privilege on", "shutdown", "privilege off" };

// The rows show how the level, from -w or else from ExitVerify, decides what is asked. At 4 even a
// plain exit asks, at 3 logging off does, and with no setting reboot and shutdown ask but logging
// off does not. Shutdown no longer asks at 1, nor reboot at 0. The row's name becomes part of the
// test's name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, SessionExitLevels, testing::Values(
    ExitCase{ "PlainExitClosesAtOnce", "", "exit", "", "", { "close" } },
    ExitCase{ "AnyOtherWordIsAPlainExit", "", "exit foo", "", "", { "close" } },
    ExitCase{ "LevelFourAsksYes", "", "exit -w4", "Are you sure you want to exit Korvex?", "Yes", { "close" } },
    ExitCase{ "LevelFourAsksNo", "", "exit -w4", "Are you sure you want to exit Korvex?", "No", {} },
    ExitCase{ "RebootAsksAtTheDefault", "", "exit reboot", "Are you sure you want to reboot your PC?", "Yes", kReboot },
    ExitCase{ "RebootNotWanted", "", "exit REBOOT", "Are you sure you want to reboot your PC?", "No", {} },
    ExitCase{ "RebootAtLevelZeroDoesNotAsk", "", "exit -w0 reboot", "", "", kReboot },
    ExitCase{ "ShutdownAsksAtTheDefault", "", "exit shutdown", "Are you sure you want to shut down Windows?", "Yes", kShutdown },
    ExitCase{ "ShutdownAtLevelOne", "", "exit -w1 shutdown", "", "", kShutdown },
    ExitCase{ "LogoffAtTheDefault", "", "exit logoff", "", "", { "logoff" } },
    ExitCase{ "LogoffAsksFromTheSetting", "[Korvex]\r\nExitVerify=3\r\n", "exit logoff",
              "Are you sure you want to log off?", "Yes", { "logoff" } },
    ExitCase{ "TheSwitchOverridesTheSetting", "[Korvex]\r\nExitVerify=4\r\n", "exit -w2", "", "", { "close" } }),
    [](const testing::TestParamInfo<ExitCase> &info) { return std::string(info.param.name); });

TEST_F(SessionExit, AFailedPrivilegedRequestIsAskedOnceMoreWithoutThePrivilege)
{
    std::string question;
    // Being refused the privilege does not stop the request, and since nothing was switched on, no
    // "privilege off" follows.
    privilegeResult = FALSE;
    EXPECT_EQ(Run("exit -w0 reboot", &question, ""), std::vector<std::string>({ "privilege on", "reboot" }));
    exitCalls.clear();
    privilegeResult = TRUE;
    // Now the privilege is granted but the request fails: the privilege is given back first, and
    // then the same request is made once more.
    exitResult = FALSE;
    /* Only the request that was asked for: no log-off, no reboot after a
     * shutdown. */
    EXPECT_EQ(Run("exit -w0 shutdown", &question, ""),
              std::vector<std::string>({ "privilege on", "shutdown", "privilege off", "shutdown" }));
}

TEST_F(SessionExit, BadLevelsAndAMissingHost)
{
    EXPECT_EQ(OnlyMessage("exit -w5", 1), "Command EXIT: The -W flag must be followed by 0, 1, 2, 3 or 4.");
    // With no host window the command must end with 1 before it asks anything of the system, even
    // at level 0, where no question would hold it up.
    DestroyWindow(host);
    host = NULL;
    Command exit(kBasicLibrary, "exit -w0 reboot");
    EXPECT_EQ(exit.Exit(), 1u);
    EXPECT_TRUE(exitCalls.empty());
}

/* The Winlogon shell value, set for one test and put back after it. */
struct ShellValue {
    HKEY key = NULL;
    std::string old;
    // Tells a value that was missing from one that was empty; the destructor deletes the first and
    // writes back the second.
    bool had = false;
    explicit ShellValue(const char *value)
    {
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon", 0,
                        NULL, 0, KEY_READ | KEY_WRITE, NULL, &key, NULL);
        char buffer[512];
        DWORD size = sizeof buffer, type;
        had = RegQueryValueExA(key, "Shell", NULL, &type, (BYTE *)buffer, &size) == ERROR_SUCCESS;
        // A registry string need not end in a zero, so the length is bounded by the size that was
        // read.
        if (had)
            old.assign(buffer, strnlen(buffer, size));
        // The size of a REG_SZ value includes the closing zero, hence the 1 added here and in the
        // destructor.
        RegSetValueExA(key, "Shell", 0, REG_SZ, (const BYTE *)value, (DWORD)strlen(value) + 1);
    }
    ~ShellValue()
    {
        if (had)
            RegSetValueExA(key, "Shell", 0, REG_SZ, (const BYTE *)old.c_str(), (DWORD)old.size() + 1);
        else
            RegDeleteValueA(key, "Shell");
        RegCloseKey(key);
    }
};

TEST_F(SessionExit, WhenTheHostIsTheShellExitLogsOff)
{
    // The value has a path, mixed case and an argument, and the host must be recognised all the
    // same. The object puts the old value back when the test leaves its scope, also after a failed
    // check.
    ShellValue shell("c:\\tools\\Korvex.exe /quiet");
    std::string question;
    EXPECT_EQ(Run("exit", &question, ""), std::vector<std::string>({ "logoff" }));
    EXPECT_EQ(question, "");
    exitCalls.clear();
    // At level 3 the question is the one for logging off, not the one for leaving the host, and
    // "No" leaves the list empty.
    EXPECT_EQ(Run("exit -w3", &question, "No"), std::vector<std::string>());
    EXPECT_EQ(question, "Are you sure you want to log off?");
}

/* The real host, with the real basic library, closed by the command typed
 * into its own window. */
class SessionHost : public testing::Test {
protected:
    HostRun host;
    void SetUp() override
    {
        /* Exit would log off if this machine's shell were the host. */
        char shell[512] = "";
        DWORD size = sizeof shell;
        HKEY key;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon", 0,
                          KEY_READ, &key) == ERROR_SUCCESS) {
            RegQueryValueExA(key, "Shell", NULL, NULL, (BYTE *)shell, &size);
            RegCloseKey(key);
        }
        // strstr minds case and the value may be written in any. If it could not be read, the text
        // is empty and the test goes on.
        CharUpperA(shell);
        ASSERT_EQ(strstr(shell, "KORVEX.EXE"), nullptr) << shell;
        // The library is copied before the start so that the host finds it in its own directory;
        // FALSE lets the copy replace an existing file.
        ASSERT_TRUE(CopyFileA((BinDir() + "\\korvapi.dll").c_str(), (host.dir + "\\korvapi.dll").c_str(), FALSE));
        ASSERT_TRUE(host.Start(""));
    }
    // Waits for the host's process up to kTimeout; false means that it was still running then.
    bool Ended() { return WaitForSingleObject(host.process.hProcess, kTimeout) == WAIT_OBJECT_0; }
};

TEST_F(SessionHost, ExitAtTheDefaultLevelClosesTheHost)
{
    host.Enter("exit");
    EXPECT_TRUE(Ended());
}

TEST_F(SessionHost, ExitAtLevelFourAsksFirst)
{
    host.Enter("exit -w4");
    HWND box = WaitForMsgBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(ReadMsgBox(box).text, "Are you sure you want to exit Korvex?");
    PressButton(box, "No");
    // The first box must be gone before the command is entered again, or the next wait could find
    // it instead of the new one.
    WaitGone(box);
    EXPECT_TRUE(host.Running());
    host.Enter("exit -w4");
    box = WaitForMsgBox();
    ASSERT_NE(box, nullptr);
    PressButton(box, "Yes");
    EXPECT_TRUE(Ended());
}

TEST(SessionNothing, EndsAtOnceWhateverItIsGiven)
{
    // The flag -x, which start refuses with a message, has no effect here.
    Command nothing(kBasicLibrary, "nothing -x a b c");
    EXPECT_EQ(nothing.Exit(), 0u);
}
