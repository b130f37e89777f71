#include <gtest/gtest.h>
#include "command.h"
#include <tlhelp32.h>

using namespace korvtest;

/* Threads of this process (the command's and the reader's among them). */
static int ThreadCount()
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry;
    memset(&entry, 0, sizeof entry);
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == GetCurrentProcessId())
            count++;
    CloseHandle(snapshot);
    return count;
}

/* Waits until the box's text holds the part; the text then. */
static std::string WaitForText(HWND box, const std::string &part)
{
    std::string text;
    WaitUntil([&] {
        text = DisplayBoxText(box);
        return text.find(part) != std::string::npos;
    });
    return text;
}

TEST(Shell, TheCommandInterpretersOutputInABoxTitledWithTheLine)
{
    WriteSettings("");
    std::string dir = FreshDir("shell_dir");
    WriteFileText(Path(dir, "marker_file.txt"), "x");
    SetCurrentDirectoryA(dir.c_str());
    Command shell(kBasicLibrary, "shell   cmd /c dir");
    HWND box = shell.WaitBox("cmd /c dir");
    ASSERT_NE(box, nullptr);
    std::string text = WaitForText(box, "marker_file.txt");
    EXPECT_NE(text.find("marker_file.txt"), std::string::npos) << text;
    PressButton(box, "OK");
    EXPECT_EQ(shell.Exit(), 0u);
}

TEST(Shell, StandardOutputAndStandardErrorBothArrive)
{
    WriteSettings("");
    Command shell(kBasicLibrary, "shell korvtalk both");
    HWND box = shell.WaitBox("korvtalk both");
    ASSERT_NE(box, nullptr);
    std::string text = WaitForText(box, "to stderr");
    EXPECT_NE(text.find("to stdout\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("to stderr\r\n"), std::string::npos) << text;
    PressButton(box, "OK");
    EXPECT_EQ(shell.Exit(), 0u);
}

TEST(Shell, LinesAppearWhileTheProgramRuns)
{
    WriteSettings("");
    std::string dir = FreshDir("shell_slow"), go = Path(dir, "go");
    Command shell(kBasicLibrary, "shell korvtalk slow " + go);
    HWND box = shell.WaitBox(("korvtalk slow " + go).c_str());
    ASSERT_NE(box, nullptr);
    std::string text = WaitForText(box, "first line\r\n");
    EXPECT_EQ(text, "first line\r\n") << "the program waits for the file before its second line";
    WriteFileText(go, "");
    text = WaitForText(box, "second line");
    EXPECT_EQ(text, "first line\r\nsecond line\r\n");
    PressButton(box, "OK");
    EXPECT_EQ(shell.Exit(), 0u);
}

struct EndlessCase {
    const char *name, *line;
    int processes;
};

class ShellEndless : public testing::TestWithParam<EndlessCase> {};

TEST_P(ShellEndless, ClosingTheBoxEndsEveryProgramAndLeavesNoThread)
{
    const EndlessCase &c = GetParam();
    WriteSettings("");
    int threads = ThreadCount();
    Command shell(kBasicLibrary, std::string("shell ") + c.line);
    HWND box = shell.WaitBox(c.line);
    ASSERT_NE(box, nullptr);
    std::vector<HANDLE> programs;
    WaitUntil([&] {
        std::string text = DisplayBoxText(box);
        return CountOf(text, "\r\n") >= c.processes;
    });
    std::string text = DisplayBoxText(box);
    for (const char *key : { "pid ", "parent " }) {
        size_t at = text.find(key);
        if (at == std::string::npos)
            continue;
        DWORD pid = (DWORD)atol(text.c_str() + at + strlen(key));
        HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, pid);
        ASSERT_NE(process, nullptr) << key << pid;
        EXPECT_EQ(WaitForSingleObject(process, 0), (DWORD)WAIT_TIMEOUT) << "still running";
        programs.push_back(process);
    }
    ASSERT_EQ((int)programs.size(), c.processes) << text;
    PressButton(box, "OK");
    EXPECT_EQ(shell.Exit(), 0u);
    for (HANDLE process : programs) {
        EXPECT_EQ(WaitForSingleObject(process, kTimeout), WAIT_OBJECT_0) << "ended with the box";
        CloseHandle(process);
    }
    EXPECT_TRUE(WaitUntil([&] { return ThreadCount() == threads; })) << ThreadCount() << " threads, not " << threads;
}

INSTANTIATE_TEST_SUITE_P(Table, ShellEndless, testing::Values(
    EndlessCase{ "OneProgram", "korvtalk forever", 1 },
    EndlessCase{ "AProgramAndWhatItStarted", "korvtalk tree", 2 }),
    [](const testing::TestParamInfo<EndlessCase> &info) { return std::string(info.param.name); });

TEST(Shell, ALaunchFailureShowsTheSystemsText)
{
    WriteSettings("");
    char system[256] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, ERROR_FILE_NOT_FOUND, 0,
                   system, sizeof system, NULL);
    Command shell(kBasicLibrary, "shell nosuchprogram -x");
    std::string expected = std::string("Error launching \"nosuchprogram -x\":\r\n") + system;
    while (!expected.empty() && (expected.back() == '\n' || expected.back() == '\r'))
        expected.pop_back();
    std::string text = shell.Message().text;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    EXPECT_EQ(text, expected);
    EXPECT_EQ(shell.Exit(), 1u);
    EXPECT_EQ(WaitForWindow("DisplayBoxWClass", "nosuchprogram -x", shell.thread.id, 0), nullptr);
}

TEST(Shell, NeedsACommandLine)
{
    WriteSettings("");
    Command shell(kBasicLibrary, "shell");
    EXPECT_EQ(shell.Message().text, "Command SHELL: Too few arguments were given.");
    EXPECT_EQ(shell.Exit(), 1u);
}
