/* A test process for ps and priority to work on. */
#ifndef PROCTEST_H
#define PROCTEST_H

#include "command.h"

namespace proctest {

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
