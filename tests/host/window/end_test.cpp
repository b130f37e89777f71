/* Ending the host while commands run: the commands are stopped as their
 * user's Cancel would stop them, so nothing half-written stays behind. */
#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>
#include "hostrun.h"

using namespace korvtest;

static const LONGLONG kBigSize = 2LL << 30;

/* A file of the size whose data costs no disk (a hole). */
static bool MakeBigFile(const std::string &path, LONGLONG size)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER at;
    at.QuadPart = size;
    bool made = SetFilePointerEx(file, at, NULL, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    return made;
}

/* The file's size, or -1 when it does not exist. */
static LONGLONG FileSize(const std::string &path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return -1;
    return ((LONGLONG)data.nFileSizeHigh << 32) | data.nFileSizeLow;
}

struct EndingCase {
    const char *name;
    const char *line;               /* typed to end the host; null: the window is closed */
};

static void PrintTo(const EndingCase &c, std::ostream *os) { *os << c.name; }

class HostEnd : public testing::TestWithParam<EndingCase> {};

TEST_P(HostEnd, StopsARunningCopyAndMoveAndRemovesWhatTheyWrote)
{
    const EndingCase &c = GetParam();
    HostRun host("korvapi.dll");
    std::string work = FreshDir(std::string("host_end_") + c.name);
    ASSERT_TRUE(MakeBigFile(work + "\\copied.bin", kBigSize));
    ASSERT_TRUE(MakeBigFile(work + "\\moved.bin", kBigSize));
    ASSERT_TRUE(host.Start("", work));

    host.Enter("copy copied.bin copy.bin");
    host.Enter("move moved.bin target.bin");
    ASSERT_TRUE(WaitUntil([&] {
        return FileSize(work + "\\copy.bin") > 0 && FileSize(work + "\\target.bin") > 0;
    })) << "both commands are writing";
    ASSERT_LT(FileSize(work + "\\copy.bin"), kBigSize);
    ASSERT_LT(FileSize(work + "\\target.bin"), kBigSize);

    if (c.line)
        host.Enter(c.line);
    else
        PostMessageA(host.window, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(host.process.hProcess, 3 * kTimeout), WAIT_OBJECT_0);

    EXPECT_EQ(FileSize(work + "\\copy.bin"), -1) << "the partial copy is removed";
    EXPECT_EQ(FileSize(work + "\\target.bin"), -1) << "the partial move target is removed";
    EXPECT_EQ(FileSize(work + "\\copied.bin"), kBigSize);
    EXPECT_EQ(FileSize(work + "\\moved.bin"), kBigSize) << "the source of a stopped move stays";
}

INSTANTIATE_TEST_SUITE_P(Table, HostEnd, testing::Values(
    EndingCase{ "WindowClosed", nullptr },
    EndingCase{ "ExitCommand", "exit -w0" }),
    [](const testing::TestParamInfo<EndingCase> &info) { return std::string(info.param.name); });

/* The user's Close (the window's close button) while commands run: the
 * host asks first; Yes stops every command at once, names the one that
 * would not stop, and the host ends all the same. */
/* Starts the host with two commands: hold, which holds on until the event
 * is set whatever is pressed, and a copy of a big file under way. */
static void StartHoldAndCopy(HostRun &host, const std::string &work)
{
    ASSERT_TRUE(MakeBigFile(work + "\\copied.bin", kBigSize));
    ASSERT_TRUE(host.Start("[Extensions]\nExtensions=korvcalc.dll\n", work));
    host.Enter("hold");
    ASSERT_TRUE(host.WaitLog("korvcalc.dll Hold started"));
    host.Enter("copy copied.bin copy.bin");
    ASSERT_TRUE(WaitUntil([&] { return FileSize(work + "\\copy.bin") > 0; }));
}

TEST(HostEndAsked, CloseAsksThenStopsAllAndNamesTheOneThatWouldNotStop)
{
    HANDLE hold = CreateEventA(NULL, TRUE, FALSE, "KorvexHostTestHold");
    ResetEvent(hold);
    HostRun host("korvapi.dll");
    std::string work = FreshDir("host_end_asked");
    ASSERT_NO_FATAL_FAILURE(StartHoldAndCopy(host, work));

    PostMessageA(host.window, WM_SYSCOMMAND, SC_CLOSE, 0);
    HWND question = WaitForMsgBox();
    ASSERT_NE(question, nullptr);
    MsgBoxInfo info = ReadMsgBox(question);
    EXPECT_EQ(info.text, "2 commands are running. Stop them and quit?");
    EXPECT_EQ(info.buttons, std::vector<std::string>({ "Yes", "No" }));
    PressButton(question, "No");
    ASSERT_TRUE(WaitGone(question));
    EXPECT_EQ(WaitForSingleObject(host.process.hProcess, 500), (DWORD)WAIT_TIMEOUT) << "No keeps the host";
    EXPECT_GT(FileSize(work + "\\copy.bin"), 0) << "and its commands";

    PostMessageA(host.window, WM_SYSCOMMAND, SC_CLOSE, 0);
    question = WaitForMsgBox();
    ASSERT_NE(question, nullptr);
    PressButton(question, "Yes");
    EXPECT_TRUE(WaitUntil([&] { return FileSize(work + "\\copy.bin") == -1; }))
        << "the copy stops at once, not after the command that holds on";
    MsgBoxInfo named = host.AnswerMessage(3 * kTimeout);
    EXPECT_EQ(named.text, "These commands did not stop and are ended with Korvex: HOLD");
    EXPECT_EQ(WaitForSingleObject(host.process.hProcess, kTimeout), WAIT_OBJECT_0);
    EXPECT_EQ(host.Log().find("Hold done"), std::string::npos) << "hold was ended, not finished";
    SetEvent(hold);
    CloseHandle(hold);
}

/* How many processes of the program's file name run. */
static int ProcessCount(const char *program)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return -1;
    PROCESSENTRY32 entry;
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        count += lstrcmpiA(entry.szExeFile, program) == 0;
    CloseHandle(snapshot);
    return count;
}

/* How many threads the process has. */
static int ThreadCount(DWORD process)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return -1;
    THREADENTRY32 entry;
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        count += entry.th32OwnerProcessID == process;
    CloseHandle(snapshot);
    return count;
}

/* The visible top-level windows of the process. */
static int WindowCount(DWORD process)
{
    int count = 0;
    for (HWND w = NULL; (w = FindWindowExA(NULL, w, NULL, NULL)) != NULL;) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        count += pid == process && IsWindowVisible(w);
    }
    return count;
}

/* Twenty commands of the real libraries at once (display boxes, shells
 * with their programs, greps, reconciles, calculators) and four that hold
 * on, then unload of the library whose commands run, then the user's
 * Close: every command stops, the programs that shell started end with
 * it, nothing is named and the host ends. */
TEST(HostEndAsked, TwentyCommandsAndAnUnloadThenCloseStopsAll)
{
    HANDLE hold = CreateEventA(NULL, TRUE, FALSE, "KorvexHostTestHold");
    ResetEvent(hold);
    HostRun host("korvapi.dll");
    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, sizeof path);
    std::string build = path;
    build = build.substr(0, build.rfind('\\'));
    for (const char *file : { "korvrec.dll", "korvgrep.dll", "korvcalc.dll", "korvidle.exe" }) {
        std::string to = std::string(file) == "korvgrep.dll" ? "realgrep.dll"
                       : std::string(file) == "korvcalc.dll" ? "realcalc.dll" : file;
        ASSERT_TRUE(CopyFileA((build + "\\" + file).c_str(), (host.dir + "\\" + to).c_str(), FALSE)) << file;
    }
    std::string work = FreshDir("host_end_twenty");
    ASSERT_TRUE(WriteFileText(work + "\\a.txt", "one line\r\nanother line\r\n"));
    CreateDirectoryA((work + "\\src").c_str(), NULL);
    CreateDirectoryA((work + "\\dst").c_str(), NULL);
    ASSERT_TRUE(WriteFileText(work + "\\src\\b.txt", "b"));
    int idleBefore = ProcessCount("korvidle.exe");
    ASSERT_TRUE(host.Start("[Extensions]\nExtensions=korvrec.dll,realgrep.dll,realcalc.dll,korvcalc.dll\n", work));

    const char *lines[] = { "dir", "shell korvidle.exe", "grep line a.txt", "reconcile -x -r src dst", "calc" };
    for (int round = 0; round < 4; round++)
        for (const char *line : lines)
            host.Enter(line);
    EXPECT_TRUE(WaitUntil([&] { return WindowCount(host.process.dwProcessId) >= 20; }, 3 * kTimeout))
        << "every command has its box open: " << WindowCount(host.process.dwProcessId);
    EXPECT_TRUE(WaitUntil([&] { return ProcessCount("korvidle.exe") >= idleBefore + 4; }));
    int threads = ThreadCount(host.process.dwProcessId);
    for (int i = 0; i < 4; i++)
        host.Enter("hold");
    EXPECT_TRUE(WaitUntil([&] {
        std::string log = host.Log();
        size_t count = 0;
        for (size_t at = 0; (at = log.find("Hold started", at)) != std::string::npos; at++)
            count++;
        return count == 4;
    }));
    host.Enter("unload korvcalc.dll");
    EXPECT_EQ(host.AnswerMessage().text, "Library korvcalc.dll unloaded.");
    SetEvent(hold);
    ASSERT_TRUE(host.WaitLog("korvcalc.dll freed")) << "the holds finish in the unloaded library";
    EXPECT_TRUE(WaitUntil([&] { return ThreadCount(host.process.dwProcessId) <= threads; }))
        << "and their threads are gone";

    PostMessageA(host.window, WM_SYSCOMMAND, SC_CLOSE, 0);
    HWND question = WaitForMsgBox();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(ReadMsgBox(question).text, "20 commands are running. Stop them and quit?");
    PressButton(question, "Yes");
    EXPECT_EQ(WaitForSingleObject(host.process.hProcess, 2 * kTimeout), WAIT_OBJECT_0)
        << "no command was left to name: " << ReadMsgBox(WaitForMsgBox(0, 0)).text;
    EXPECT_TRUE(WaitUntil([&] { return ProcessCount("korvidle.exe") == idleBefore; }))
        << "the programs that shell started end with it";
    CloseHandle(hold);
}

/* jobs lists what runs; stop N stops one command as its Cancel would, and
 * says so when it has not ended after 10 seconds. */
TEST(HostJobs, ListAndStopOneCommand)
{
    HANDLE hold = CreateEventA(NULL, TRUE, FALSE, "KorvexHostTestHold");
    ResetEvent(hold);
    HostRun host("korvapi.dll");
    std::string work = FreshDir("host_jobs");
    ASSERT_NO_FATAL_FAILURE(StartHoldAndCopy(host, work));
    host.Enter("jobs");
    HWND box = WaitForWindow(nullptr, "Korvex Jobs");
    ASSERT_NE(box, nullptr);
    std::string text = DisplayBoxText(box);
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 2;
    }
    ASSERT_EQ(lines.size(), 3u) << text;
    EXPECT_EQ(lines[0], "Number  Time  CPU  Library  Line");
    EXPECT_EQ(lines[1].substr(0, 3), "1  ") << lines[1];
    EXPECT_NE(lines[1].find(" s  CPU "), std::string::npos) << lines[1];
    EXPECT_EQ(lines[1].substr(lines[1].size() - 18), "korvcalc.dll  hold") << lines[1];
    EXPECT_EQ(lines[2].substr(0, 3), "2  ") << lines[2];
    EXPECT_EQ(lines[2].substr(lines[2].size() - 37), "korvapi.dll  copy copied.bin copy.bin") << lines[2];
    Screenshot("host_jobs", box);
    PressButton(box, "OK");
    ASSERT_TRUE(WaitGone(box));

    host.Enter("stop 2");
    EXPECT_TRUE(WaitUntil([&] { return FileSize(work + "\\copy.bin") == -1; })) << "the copy stops";
    EXPECT_EQ(FileSize(work + "\\copied.bin"), kBigSize);
    host.Enter("stop 7");
    EXPECT_EQ(host.AnswerMessage().text, "There is no command 7 running.");
    host.Enter("stop two");
    EXPECT_EQ(host.AnswerMessage().text, "Syntax: stop <number>  (the number that jobs shows)");
    host.Enter("stop 1");
    EXPECT_EQ(host.AnswerMessage(2 * kTimeout).text, "Command 1 (HOLD) did not stop within 10 seconds.");
    SetEvent(hold);
    ASSERT_TRUE(host.WaitLog("Hold done"));
    host.Enter("jobs");
    EXPECT_EQ(host.AnswerMessage().text, "No commands are running.");
    EXPECT_TRUE(host.Close());
    CloseHandle(hold);
}
