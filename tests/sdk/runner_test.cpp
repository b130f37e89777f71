/*
 * korvrun.exe: one command of a library run without the host, every box's
 * text on standard output in order, questions answered from -y or -n, the
 * command's exit code as the runner's.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include "korvtest.h"
#include "runner.h"

using namespace korvtest;

// The program's full path is cut at its last backslash, so C:\b\t.exe gives C:\b. There is no
// trailing backslash, and callers add their own.
std::string BinDir()
{
    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, sizeof path);
    *strrchr(path, '\\') = '\0';
    return path;
}

// When the pipe or the process cannot be made, the result comes back with its defaults: ended
// false, exit code 0, no output. An exit code of 0 therefore means success only when ended is
// true, which is why the tests assert ended first.
RunnerResult RunRunner(const std::string &arguments, unsigned long limitMs)
{
    RunnerResult result;
    // TRUE makes both pipe ends inheritable; the runner needs that to write to the one named as
    // its standard output.
    SECURITY_ATTRIBUTES inherit = { sizeof inherit, NULL, TRUE };
    HANDLE readEnd, writeEnd;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return result;
    // The read end stays with this process and is taken out of the inheritance again.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    // The program's path is quoted because the folder may contain spaces. The arguments are passed
    // on as they are, so a caller puts its own quotes around a command that has blanks.
    std::string line = "\"" + BinDir() + "\\korvrun.exe\" " + arguments;
    PROCESS_INFORMATION process = {};
    // Handle inheritance must be on for the standard handles in startup to reach the runner.
    BOOL started = CreateProcessA(NULL, &line[0], NULL, NULL, TRUE, 0, NULL, BinDir().c_str(),
                                  &startup, &process);
    // This process's copy of the write end has to go before reading starts: while it is open,
    // ReadFile would not see the end of the pipe even after the runner has exited.
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        return result;
    }
    /* The output is read on a thread of its own, so that a full pipe never
     * holds the runner up. */
    std::string text;
    Thread reader = StartThread([&]() -> DWORD {
        char block[4096];
        DWORD got;
        // ReadFile fails once the last write end is closed and the pipe is empty, and that ends
        // the loop.
        while (ReadFile(readEnd, block, sizeof block, &got, NULL) && got > 0)
            text.append(block, got);
        return 0;
    });
    // A run that is cut off gets exit code 1 from TerminateProcess; only ended tells it from a
    // runner that returned 1 itself.
    result.ended = WaitForSingleObject(process.hProcess, limitMs) == WAIT_OBJECT_0;
    if (!result.ended)
        TerminateProcess(process.hProcess, 1);
    // The last output may still be in the pipe when the process is gone, so the reader is waited
    // for before text is used.
    WaitForSingleObject(reader.handle, 5000);
    GetExitCodeProcess(process.hProcess, &result.exitCode);
    for (char c : text)
        if (c != '\r')
            result.output += c;
    CloseHandle(reader.handle);
    CloseHandle(readEnd);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return result;
}

TEST(Runner, UsageTextIsPrintedAndTheRunEndsWithZero)
{
    DWORD start = GetTickCount();
    RunnerResult run = RunRunner("korvgrep.dll \"grep -?\"");
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 0u);
    // rfind from position 0 can match only at the start, so this checks that the usage text comes
    // first.
    EXPECT_EQ(run.output.rfind("grep [-d -h -i -s] <text> <file name>", 0), 0u) << run.output;
    /* A hang guard, not a speed figure: the run takes well under a second. */
    EXPECT_LT(GetTickCount() - start, 10000u);
}

TEST(Runner, DisplayBoxTextIsPrintedAndTheFolderIsListed)
{
    std::string dir = FreshDir("runner_list");
    // One byte here and two in beta.txt make the 3 bytes of the expected total.
    WriteFileText(dir + "\\alpha.txt", "a");
    WriteFileText(dir + "\\beta.txt", "bb");
    RunnerResult run = RunRunner("korvapi.dll \"dir " + dir + "\\*.txt\"");
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 0u);
    size_t alpha = run.output.find("alpha.txt"), beta = run.output.find("beta.txt");
    EXPECT_NE(alpha, std::string::npos) << run.output;
    EXPECT_NE(beta, std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Total of 2 files, 3 bytes"), std::string::npos) << run.output;
}

/* A question is answered from the switch: no by default and with -n, yes
 * with -y; the question and the answer are printed. */
TEST(Runner, QuestionsAreAnsweredFromTheSwitch)
{
    // In each row, kept says whether the file must still exist after del: only the -y row loses
    // it.
    static const struct { const char *answer; bool kept; const char *printed; } cases[] = {
        { "", true, "[No]" }, { "-n", true, "[No]" }, { "-y", false, "[Yes]" },
    };
    for (const auto &c : cases) {
        std::string dir = FreshDir("runner_ask");
        std::string file = dir + "\\victim.txt";
        // The file is written anew for every case, so that no case depends on what the one before
        // it left.
        WriteFileText(file, "x");
        RunnerResult run = RunRunner(std::string(c.answer) + " korvapi.dll \"del -w3 " + file + "\"");
        ASSERT_TRUE(run.ended) << c.answer;
        EXPECT_EQ(GetFileAttributesA(file.c_str()) != INVALID_FILE_ATTRIBUTES, c.kept) << c.answer;
        EXPECT_NE(run.output.find("victim.txt"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.printed), std::string::npos) << c.answer << ": " << run.output;
    }
}

TEST(Runner, FaultingCommandIsReportedAndTheRunFails)
{
    static const struct { const char *command, *said; } cases[] = {
        { "nullwrite", "the command faulted: exception C0000005" },
        { "throw", "the command faulted: it called abort" },
    };
    for (const auto &c : cases) {
        RunnerResult run = RunRunner(std::string("hostfault.dll ") + c.command);
        ASSERT_TRUE(run.ended) << c.command;
        // A faulting command gives 254, apart from the 255 of a command that could not be run at
        // all.
        EXPECT_EQ(run.exitCode, 254u) << c.command;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
    }
    EXPECT_NE(RunRunner("hostfault.dll nullwrite").output.find("hostfault.dll"), std::string::npos);
}

TEST(Runner, WhatCannotBeRunIsSaidAndTheRunFails)
{
    static const struct { const char *arguments; const char *said; } cases[] = {
        { "", "usage: korvrun" },
        { "korvapi.dll", "usage: korvrun" },
        { "nosuchlib.dll dir", "korvrun: cannot load nosuchlib.dll" },
        { "korvapi.dll nosuchword", "korvrun: korvapi.dll has no command nosuchword." },
        { "korvapi.dll dllmain", "korvrun: korvapi.dll has no command dllmain." },
    };
    for (const auto &c : cases) {
        RunnerResult run = RunRunner(c.arguments);
        ASSERT_TRUE(run.ended) << c.arguments;
        EXPECT_EQ(run.exitCode, 255u) << c.arguments;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << c.arguments << ": " << run.output;
    }
}

/* A command that waits on a window the runner cannot answer (the
 * calculator's) is ended by the time-out. */
TEST(Runner, CommandThatDoesNotEndIsStoppedByTheTimeOut)
{
    // The runner's own limit of 2 seconds has to strike well before the 30000 ms given here.
    // Otherwise RunRunner would end the process, with ended false and exit code 1 instead of 258.
    RunnerResult run = RunRunner("-t 2 korvcalc.dll calc", 30000);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 258u);
    EXPECT_NE(run.output.find("korvrun: the command did not end within 2 seconds."), std::string::npos)
        << run.output;
}
