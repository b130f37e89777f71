#include <gtest/gtest.h>
#include "hostrun.h"
#include "keytarget.h"

using namespace korvtest;

/* No window is active and none has the keyboard focus (as after a
 * message box has closed): no thread receives the key, and still it brings
 * Korvex up. */
static bool NoWindowActive(KeyTarget &target)
{
    if (!target.Focus())
        return false;
    SetActiveWindow(NULL);
    Pump();
    return GetForegroundWindow() == NULL && GetFocus() == NULL;
}

TEST(HostHotKeyReach, KeyWithNoFocusShowsTheHost)
{
    HostRun host;
    ASSERT_TRUE(host.Start(""));
    KeyTarget target;
    ASSERT_TRUE(NoWindowActive(target));
    ASSERT_TRUE(target.Press("ctrl+alt+space"));
    EXPECT_TRUE(ShowsWithin(host, kTimeout)) << "the key with no focus shows the host";
}

/* A program of the pass-through list (this test program) gets the key
 * untouched, and Korvex stays hidden; another program in front (Korvex's
 * own window, brought up and hidden again) takes the key as before. */
TEST(HostHotKeyReach, ListedProgramInFrontGetsTheKey)
{
    HostRun host;
    ASSERT_TRUE(host.Start("[Korvex]\nPassThrough=vim.exe, HOSTWIN_TESTS.EXE\n"));
    KeyTarget target;
    ASSERT_TRUE(target.Focus());
    ASSERT_TRUE(target.Press("ctrl+alt+space"));
    EXPECT_TRUE(WaitUntil([&] { return KeyTarget::spaceDowns == 1; }))
        << "the listed program gets the key";
    EXPECT_FALSE(ShowsWithin(host, 500)) << "Korvex stays hidden";
}

/* After a session change the key is registered with the system again:
 * another program held it at start and let it go while the session was
 * away. */
struct RearmCase {
    const char *name;
    UINT msg;
    WPARAM event;
};

static void PrintTo(const RearmCase &c, std::ostream *os) { *os << c.name; }

class HostHotKeyRearm : public testing::TestWithParam<RearmCase> {};

TEST_P(HostHotKeyRearm, SessionChangeRegistersTheKeyAgain)
{
    const RearmCase &c = GetParam();
    HostRun host;
    ASSERT_TRUE(RegisterHotKey(NULL, 7, MOD_CONTROL | MOD_ALT, VK_SPACE));
    ASSERT_TRUE(host.Start(""));
    HWND box = WaitForMsgBox();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(ReadMsgBox(box).text.find("Ctrl+Alt+Space"), std::string::npos);
    PressButton(box, "No");
    ASSERT_TRUE(WaitGone(box));
    UnregisterHotKey(NULL, 7);
    ASSERT_TRUE(RegisterHotKey(NULL, 8, MOD_CONTROL | MOD_ALT, VK_SPACE))
        << "the host did not take the key on its own";
    UnregisterHotKey(NULL, 8);

    /* Sent, not posted: once it returns the host has registered again, and
     * the look below cannot hold the key just when the host tries. */
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutA(host.window, c.msg, c.event, 0, SMTO_NORMAL, kTimeout, &answer));
    EXPECT_FALSE(RegisterHotKey(NULL, 8, MOD_CONTROL | MOD_ALT, VK_SPACE)) << "the host holds the key again";
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_HOTKEY_ALREADY_REGISTERED);
    KeyTarget target;
    ASSERT_TRUE(NoWindowActive(target));
    ASSERT_TRUE(target.Press("ctrl+alt+space"));
    EXPECT_TRUE(ShowsWithin(host, kTimeout));
}

INSTANTIATE_TEST_SUITE_P(Table, HostHotKeyRearm, testing::Values(
    RearmCase{ "Resume", WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC },
    RearmCase{ "Unlock", WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK }),
    [](const testing::TestParamInfo<RearmCase> &info) { return std::string(info.param.name); });

