#include <gtest/gtest.h>
#include "proctest.h"

using namespace korvtest;

namespace proctest {

TestProcess::TestProcess()
{
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(NULL, path, sizeof path);
    std::string program = std::string(path, length);
    // Keeps the directory of the running test: C:\run\proc_tests.exe gives C:\run\korvidle.exe.
    program = program.substr(0, program.find_last_of('\\') + 1) + "korvidle.exe";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    EXPECT_TRUE(CreateProcessA(program.c_str(), NULL, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &info))
        << program;
    // Lets the child finish its start-up before a test works on it. After a failed start the
    // handle is still NULL from the initializer.
    if (info.hProcess)
        WaitForInputIdle(info.hProcess, kTimeout);
}

TestProcess::~TestProcess()
{
    if (info.hProcess == NULL)
        return;
    // Termination is only begun by this call, so the wait is needed for the process to be gone
    // when the destructor returns.
    TerminateProcess(info.hProcess, 0);
    WaitForSingleObject(info.hProcess, kTimeout);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
}

}  // namespace proctest
