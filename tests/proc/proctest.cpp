#include <gtest/gtest.h>
#include "proctest.h"

using namespace korvtest;

namespace proctest {

/* The basic library's helper starts nothing for an empty line. */
LibraryCommand::LibraryCommand(const char *library, const std::string &typed) : Command("")
{
    thread = StartCommand(library, typed.c_str());
}

void PrintTo(const MessageCase &c, std::ostream *os)
{
    *os << c.typed;
}

void CheckMessageCase(const char *library, const MessageCase &c)
{
    LibraryCommand command(library, c.typed);
    ASSERT_NE(command.thread.handle, nullptr) << c.typed;
    MsgBoxInfo info = command.Message();
    EXPECT_EQ(info.caption, c.caption);
    EXPECT_EQ(info.text, c.text);
    EXPECT_EQ(info.icon, "warning");
    EXPECT_EQ(info.buttons, std::vector<std::string>({ "OK" }));
    EXPECT_EQ(command.Exit(), c.exit);
}

std::string CaseName(const testing::TestParamInfo<MessageCase> &info)
{
    return "Case" + std::to_string(info.index);
}

TestProcess::TestProcess()
{
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(NULL, path, sizeof path);
    std::string program = std::string(path, length);
    program = program.substr(0, program.find_last_of('\\') + 1) + "korvidle.exe";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    EXPECT_TRUE(CreateProcessA(program.c_str(), NULL, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &info))
        << program;
    if (info.hProcess)
        WaitForInputIdle(info.hProcess, kTimeout);
}

TestProcess::~TestProcess()
{
    if (info.hProcess == NULL)
        return;
    TerminateProcess(info.hProcess, 0);
    WaitForSingleObject(info.hProcess, kTimeout);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
}

}  // namespace proctest
