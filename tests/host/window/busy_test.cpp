/* The host while its commands keep it busy: one spins on a processor and
 * a program that shell started never ends.  The hot key still brings the
 * window up at once, jobs lists both commands and stop ends each. */
#include <gtest/gtest.h>
#include <stdlib.h>
#include "hostrun.h"
#include "keytarget.h"

using namespace korvtest;

/* The ticks of the first "korvcalc.dll <what> at <ticks>" line of the log
 * from the offset on; 0 when there is none yet. */
static DWORD LoggedAt(const std::string &log, size_t from, const std::string &what)
{
    std::string mark = "korvcalc.dll " + what + " at ";
    size_t at = log.find(mark, from);
    return at == std::string::npos ? 0 : strtoul(log.c_str() + at + mark.size(), NULL, 10);
}

/* The lines of a display box's text. */
static std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

/* Types jobs and returns what it shows, the list of its box or, when
 * nothing runs, its message; the window is closed again. */
static std::string Jobs(HostRun &host)
{
    host.Enter("jobs");
    HWND list = NULL, message = NULL;
    WaitUntil([&] {
        list = WaitForWindow(nullptr, "Korvex Jobs", 0, 0);
        message = list ? NULL : WaitForMsgBox(0, 0);
        return list != NULL || message != NULL;
    });
    if (list == NULL)
        return host.AnswerMessage(0).text;
    std::string text = DisplayBoxText(list);
    PressButton(list, "OK");
    WaitGone(list);
    return text;
}

static bool EndsWith(const std::string &text, const std::string &end)
{
    return text.size() >= end.size() &&
        text.compare(text.size() - end.size(), end.size(), end) == 0;
}

/* The hot key's delay is taken from the host's own clock, not the test's:
 * from the time the system gives the key's message (the press itself, for
 * the system hot key) to the moment the host's window thread has shown the
 * window, both logged on that thread by the spinning command's watch.  A
 * loaded machine slows the test's own waits, but not these figures unless
 * it keeps the host itself from the processor, which is the fault. */
TEST(HostBusy, HotKeyShowsTheHostWithin100msWhileACommandSpinsAndAShellRuns)
{
    HostRun host("korvapi.dll");
    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, sizeof path);
    std::string build = path;
    build = build.substr(0, build.rfind('\\'));
    ASSERT_TRUE(CopyFileA((build + "\\korvidle.exe").c_str(), (host.dir + "\\korvidle.exe").c_str(),
                          FALSE));
    ASSERT_TRUE(host.Start("[Extensions]\nExtensions=korvcalc.dll\n"));
    host.Enter("shell korvidle.exe");
    HWND shell = WaitForWindow(nullptr, "korvidle.exe");
    ASSERT_NE(shell, nullptr) << "shell shows its box while the program runs";
    host.Enter("spin");
    ASSERT_TRUE(host.WaitLog("korvcalc.dll Spin started"));
    ASSERT_FALSE(host.Visible());

    /* The spin's box has come to the front and been painted before the
     * user turns to another program. */
    HWND spinBox = WaitForWindow(nullptr, "Spin");
    ASSERT_NE(spinBox, nullptr);
    ASSERT_TRUE(WaitPainted(spinBox));
    size_t from = host.Log().size();
    KeyTarget target;
    ASSERT_TRUE(target.Focus());
    ASSERT_TRUE(target.Press("ctrl+alt+space"));
    ASSERT_TRUE(ShowsWithin(host, kTimeout)) << "the window comes up while the command spins";
    DWORD key = 0, shown = 0;
    ASSERT_TRUE(WaitUntil([&] {
        std::string log = host.Log();
        key = LoggedAt(log, from, "Key");
        shown = LoggedAt(log, from, "Shown");
        return key != 0 && shown != 0;
    })) << host.Log().substr(from);
    EXPECT_LE(shown - key, 100u) << "milliseconds from the key to the window shown";

    std::vector<std::string> lines = Lines(Jobs(host));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].substr(0, 3), "1  ") << lines[1];
    EXPECT_TRUE(EndsWith(lines[1], "korvapi.dll  shell korvidle.exe")) << lines[1];
    EXPECT_EQ(lines[2].substr(0, 3), "2  ") << lines[2];
    EXPECT_TRUE(EndsWith(lines[2], "korvcalc.dll  spin")) << lines[2];
    size_t cpu = lines[2].find("CPU ");
    ASSERT_NE(cpu, std::string::npos) << lines[2];
    EXPECT_GT(atof(lines[2].c_str() + cpu + 4), 0.0)
        << "the spinning thread's processor time: " << lines[2];

    host.Enter("stop 2");
    EXPECT_TRUE(host.WaitLog("korvcalc.dll Spin done")) << "stop cancels the spin";
    host.Enter("stop 1");
    EXPECT_TRUE(WaitGone(shell)) << "stop closes the shell's box";
    EXPECT_TRUE(WaitUntil([&] { return Jobs(host) == "No commands are running."; }))
        << "both commands have ended";
    EXPECT_TRUE(host.Close());
}
