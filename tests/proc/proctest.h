/* Driving ps and priority through their windows, a test process to work
 * on, and the about boxes of the process and network libraries. */
#ifndef PROCTEST_H
#define PROCTEST_H

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "apitest.h"

namespace proctest {

/* One command of a library other than the basic one, started as the host
 * starts it. */
struct LibraryCommand : apitest::Command {
    LibraryCommand(const char *library, const std::string &typed);
};

/* A line that the command answers with one message box and its exit code. */
struct MessageCase {
    std::string typed;
    const char *caption;
    std::string text;
    DWORD exit;
};
void PrintTo(const MessageCase &c, std::ostream *os);
/* Starts the line, reads the box (an exclamation and OK), answers it and
 * checks the exit code. */
void CheckMessageCase(const char *library, const MessageCase &c);
/* Names the cases of a table by their number. */
std::string CaseName(const testing::TestParamInfo<MessageCase> &info);

/* A program of the test run (the idle program) started for the test and
 * ended with it. */
struct TestProcess {
    PROCESS_INFORMATION info = {};
    TestProcess();
    ~TestProcess();
    DWORD Pid() const { return info.dwProcessId; }
    DWORD PriorityClass() const { return GetPriorityClass(info.hProcess); }
};

}  // namespace proctest

#endif
