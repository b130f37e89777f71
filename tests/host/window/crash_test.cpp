/* A command that faults ends its own thread: the host reports it, keeps
 * running with every other command, and counts the fault against the
 * library. */
#include <gtest/gtest.h>
#include "hostrun.h"

using namespace korvtest;

/* The visible dialog of the host's process with the caption and button. */
static HWND WaitForQuestion(HostRun &host, const char *caption, const char *button)
{
    HWND found = NULL;
    WaitUntil([&] {
        for (HWND w = NULL; (w = FindWindowExA(NULL, w, "#32770", caption)) != NULL;) {
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            if (pid == host.process.dwProcessId && IsWindowVisible(w) && FindChild(w, "Button", button))
                found = w;
        }
        return found != NULL;
    });
    return found;
}

struct FaultCase {
    const char *command;
    const char *code;
};

static const FaultCase kFaults[] = {
    { "nullwrite", "C0000005" },
    { "divide", "C0000094" },
    { "overflow", "C00000FD" },
    { "NullWrite", "C0000005" },
};

TEST(HostCrash, FaultingCommandsEndOnlyTheirThreadWhileACopyGoesOn)
{
    HostRun host("korvapi.dll");
    std::string work = FreshDir("host_crash");
    std::string data;
    for (int i = 0; i < 200000; i++)
        data += std::to_string(i) + "\r\n";
    ASSERT_TRUE(WriteFileText(work + "\\source.txt", data));
    ASSERT_TRUE(WriteFileText(work + "\\target.txt", "old"));
    ASSERT_TRUE(host.Start("[Extensions]\nExtensions=hostfault.dll\n", work));

    /* The copy waits for its question while the other commands fault. */
    host.Enter("copy source.txt target.txt");
    HWND question = WaitForQuestion(host, "Copy", "&Yes");
    ASSERT_NE(question, nullptr);

    for (const FaultCase &f : kFaults) {
        host.Enter(f.command);
        std::string upper = f.command;
        CharUpperA(&upper[0]);
        std::string text = host.AnswerMessage().text;
        std::string start = "Command " + upper + " stopped: exception " + std::string(f.code) + " at address ";
        EXPECT_EQ(text.substr(0, start.size()), start) << text;
        EXPECT_GE(text.size(), start.size() + 8 + 18);
        EXPECT_EQ(text.substr(text.size() < 18 ? 0 : text.size() - 18), " in hostfault.dll.") << text;
        ASSERT_TRUE(host.Running()) << f.command;
    }

    /* A C++ exception that nothing catches ends in the run-time library's
     * abort, which the host turns into a fault of the thread. */
    host.Enter("throw");
    EXPECT_EQ(host.AnswerMessage().text, "Command THROW stopped: it called abort (a C++ exception "
                                         "that nothing caught, or a failed check) in hostfault.dll.");
    ASSERT_TRUE(host.Running()) << "throw";

    /* A thread that a command starts itself: the guarded start reports it
     * like a command, and so does the last line of defence for a thread
     * started with CreateThread; the command goes on. */
    for (const char *spawn : { "spawn", "spawnraw" }) {
        host.Enter(spawn);
        std::string text = host.AnswerMessage().text;
        std::string start = "A thread of hostfault.dll stopped: exception C0000005 at address ";
        EXPECT_EQ(text.substr(0, start.size()), start) << text;
        EXPECT_EQ(text.substr(text.size() < 18 ? 0 : text.size() - 18), " in hostfault.dll.") << text;
        std::string done = std::string(spawn) + " done";
        done[0] = (char)toupper(done[0]);
        EXPECT_TRUE(host.WaitLog("hostfault.dll " + done)) << host.Log();
        ASSERT_TRUE(host.Running()) << spawn;
    }
    EXPECT_TRUE(IsWindow(question)) << "the copy's question is still open";

    /* A fault that a frame of the command handles is none of the host's
     * business. */
    host.Enter("caught");
    EXPECT_TRUE(host.WaitLog("hostfault.dll Caught handled")) << host.Log();
    EXPECT_EQ(WaitForMsgBox(0, 500), nullptr);

    PressButton(question, "&Yes");
    HWND report = WaitForWindow("DisplayBoxWClass", "Copy");
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return DisplayBoxText(report).find("1 files copied") != std::string::npos; }))
        << DisplayBoxText(report);
    PressButton(report, "OK");
    EXPECT_EQ(ReadFileText(work + "\\target.txt"), data);

    ASSERT_TRUE(host.Show()) << "the host comes up again";
    host.Enter("libs");
    HWND box = WaitForWindow(nullptr, "Korvex Libraries");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(DisplayBoxText(box), "Libraries loaded:\r\nhostfault.dll (faulted 7 times)\r\n");
    PressButton(box, "OK");
    ASSERT_TRUE(WaitGone(box));
    EXPECT_TRUE(host.Close()) << "the host still ends as usual";
}
