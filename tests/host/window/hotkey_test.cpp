#include <gtest/gtest.h>
#include "hostrun.h"
#include "keytarget.h"

using namespace korvtest;

struct PressCase {
    const char *name;
    const char *keys;
    bool shows;
};

static void PrintTo(const PressCase &c, std::ostream *os) { *os << c.name; }

class HostHotKey : public testing::TestWithParam<PressCase> {};

TEST_P(HostHotKey, DefaultKeyShowsTheHostAndIsSwallowed)
{
    const PressCase &c = GetParam();
    HostRun host;
    ASSERT_TRUE(host.Start(""));
    KeyTarget target;
    ASSERT_TRUE(target.Focus());
    ASSERT_TRUE(target.Press(c.keys));
    if (c.shows) {
        ASSERT_TRUE(ShowsWithin(host, kTimeout)) << c.keys << " shows the host window";
        EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == host.window; }));
        Pump();
        EXPECT_EQ(KeyTarget::spaceDowns, 0) << "the program with the focus saw no key-down";
    } else {
        EXPECT_TRUE(WaitUntil([&] { return KeyTarget::spaceDowns == 1; }))
            << c.keys << " reaches the program with the focus";
        EXPECT_FALSE(ShowsWithin(host, 500)) << c.keys << " leaves the host hidden";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HostHotKey, testing::Values(
    PressCase{ "CtrlAltSpace", "ctrl+alt+space", true },
    PressCase{ "SpaceAlone", "space", false },
    PressCase{ "CtrlSpace", "ctrl+space", false },
    PressCase{ "CtrlAltShiftSpace", "ctrl+alt+shift+space", false }),
    [](const testing::TestParamInfo<PressCase> &info) { return std::string(info.param.name); });

/* Opens the hot-key dialog from the system menu. */
static HWND OpenHotKeyBox(HostRun &host)
{
    host.Show();
    PostMessageA(host.window, WM_SYSCOMMAND, 1024, 0);
    return WaitForWindow("#32770", "Set Hot-key", host.thread);
}

static bool Ticked(HWND dialog, int id)
{
    return SendMessageA(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

/* Picks the list entry, clicks the check boxes into the wanted states and
 * confirms; false when the dialog did not close. */
static bool Choose(HWND dialog, int entry, bool control, bool shift, bool alt)
{
    const struct { int id; const char *label; bool wanted; } boxes[] = {
        { 311, "&Control", control }, { 312, "&Shift", shift }, { 313, "&Alt", alt },
    };
    SendMessageA(GetDlgItem(dialog, 310), CB_SETCURSEL, entry, 0);
    for (const auto &box : boxes)
        if (Ticked(dialog, box.id) != box.wanted)
            PressButton(dialog, box.label);
    bool ticked = WaitUntil([&] {
        for (const auto &box : boxes)
            if (Ticked(dialog, box.id) != box.wanted)
                return false;
        return true;
    });
    PressButton(dialog, "OK");
    return ticked && WaitGone(dialog);
}

/* The stored choice, and the host window hidden again for the next press. */
static void ExpectStored(HostRun &host, int key, int control, int shift, int alt)
{
    EXPECT_EQ(SettingInt("Korvex", "HotKey"), key);
    EXPECT_EQ(SettingInt("Korvex", "Control"), control);
    EXPECT_EQ(SettingInt("Korvex", "Shift"), shift);
    EXPECT_EQ(SettingInt("Korvex", "Alt"), alt);
    PressKey(host.window, VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([&] { return !host.Visible(); }));
}

TEST(HostHotKeyBox, OpensWithTheDefaultsAndShiftF12ReplacesThem)
{
    HostRun host;
    ASSERT_TRUE(host.Start(""));
    HWND dialog = OpenHotKeyBox(host);
    ASSERT_NE(dialog, nullptr);
    HWND list = GetDlgItem(dialog, 310);
    EXPECT_EQ(SendMessageA(list, CB_GETCOUNT, 0, 0), 78);
    EXPECT_EQ(SendMessageA(list, CB_GETCURSEL, 0, 0), 48);
    EXPECT_EQ(WindowText(list), "Space    ");
    EXPECT_TRUE(Ticked(dialog, 311));
    EXPECT_FALSE(Ticked(dialog, 312));
    EXPECT_TRUE(Ticked(dialog, 313));
    EXPECT_TRUE(Screenshot("host_hotkey_dialog", dialog));

    ASSERT_TRUE(Choose(dialog, 11, false, true, false));
    ExpectStored(host, 123, 0, 1, 0);
    KeyTarget target;
    ASSERT_TRUE(target.Focus());
    ASSERT_TRUE(target.Press("ctrl+alt+space"));
    EXPECT_TRUE(WaitUntil([&] { return KeyTarget::spaceDowns == 1; })) << "the old key passes";
    EXPECT_FALSE(ShowsWithin(host, 500));
    ASSERT_TRUE(target.Press("shift+F12"));
    EXPECT_TRUE(ShowsWithin(host, kTimeout)) << "the new key works at once";
    Pump();
    EXPECT_EQ(KeyTarget::f12Downs, 0);
}

TEST(HostHotKeyBox, KeyOutsideTheListWorksAndLeavesTheListUnselected)
{
    HostRun host;
    ASSERT_TRUE(host.Start("[Korvex]\nHotKey=145\n"));
    KeyTarget target;
    ASSERT_TRUE(target.Focus());
    ASSERT_TRUE(target.Press("ctrl+alt+Scroll_Lock"));
    ASSERT_TRUE(ShowsWithin(host, kTimeout)) << "code 145 works as the hot key";

    HWND dialog = OpenHotKeyBox(host);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(SendMessageA(GetDlgItem(dialog, 310), CB_GETCURSEL, 0, 0), CB_ERR);
    PressButton(dialog, "OK");
    EXPECT_FALSE(WaitGone(dialog, 500)) << "OK without a key does nothing";
    PressButton(dialog, "Cancel");
    ASSERT_TRUE(WaitGone(dialog));
    EXPECT_EQ(SettingInt("Korvex", "HotKey"), 145) << "Cancel changes nothing";
    EXPECT_EQ(SettingInt("Korvex", "Control"), -1);
}

TEST(HostHotKeyBox, KeyWithoutModifiersIsTakenAloneAndSelectedNextTime)
{
    HostRun host;
    ASSERT_TRUE(host.Start(""));
    HWND dialog = OpenHotKeyBox(host);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(Choose(dialog, 60, false, false, false));
    ExpectStored(host, 35, 0, 0, 0);
    KeyTarget target;
    ASSERT_TRUE(target.Focus());
    ASSERT_TRUE(target.Press("End"));
    EXPECT_TRUE(ShowsWithin(host, kTimeout)) << "End alone is the hot key now";

    dialog = OpenHotKeyBox(host);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(WindowText(GetDlgItem(dialog, 310)), "End      ");
    EXPECT_FALSE(Ticked(dialog, 311));
    EXPECT_FALSE(Ticked(dialog, 312));
    EXPECT_FALSE(Ticked(dialog, 313));
    PressButton(dialog, "Cancel");
    ASSERT_TRUE(WaitGone(dialog));
}

TEST(HostHotKey, ClosedHostLetsTheKeyPass)
{
    HostRun host;
    ASSERT_TRUE(host.Start(""));
    ASSERT_TRUE(host.Close());
    KeyTarget target;
    ASSERT_TRUE(target.Focus());
    ASSERT_TRUE(target.Press("ctrl+alt+space"));
    EXPECT_TRUE(WaitUntil([&] { return KeyTarget::spaceDowns == 1; }));
}

/* A host that is killed never closes its window or removes its hook; Wine
 * keeps such a hook in the chain, so the hook itself lets the key pass
 * once the window it would show is gone. */
TEST(HostHotKey, KilledHostLetsTheKeyPass)
{
    HostRun host;
    ASSERT_TRUE(host.Start(""));
    ASSERT_TRUE(TerminateProcess(host.process.hProcess, 1));
    ASSERT_EQ(WaitForSingleObject(host.process.hProcess, kTimeout), WAIT_OBJECT_0);
    KeyTarget target;
    ASSERT_TRUE(target.Focus());
    ASSERT_TRUE(target.Press("ctrl+alt+space"));
    EXPECT_TRUE(WaitUntil([&] { return KeyTarget::spaceDowns == 1; }));
}

/* Another program holds the combination as its system hot key when Korvex
 * starts: Korvex says so, naming it, and its dialog chooses another key,
 * which then works. */
TEST(HostHotKey, KeyHeldByAnotherProgramIsNamedAndAnotherCanBeChosen)
{
    HostRun host;
    ASSERT_TRUE(RegisterHotKey(NULL, 7, MOD_CONTROL | MOD_ALT, VK_SPACE));
    ASSERT_TRUE(host.Start(""));
    HWND box = WaitForMsgBox();
    ASSERT_NE(box, nullptr);
    MsgBoxInfo info = ReadMsgBox(box);
    EXPECT_EQ(info.text, "Another program holds the hot key Ctrl+Alt+Space, so it may not bring "
                         "Korvex up.  Choose another hot key now?");
    EXPECT_EQ(info.buttons, std::vector<std::string>({ "Yes", "No" }));
    PressButton(box, "Yes");
    HWND dialog = WaitForWindow("#32770", "Set Hot-key", host.thread);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(Choose(dialog, 11, false, true, false));
    EXPECT_EQ(WaitForMsgBox(0, 500), nullptr) << "Shift+F12 is free";
    ExpectStored(host, 123, 0, 1, 0);
    KeyTarget target;
    ASSERT_TRUE(target.Focus());
    ASSERT_TRUE(target.Press("shift+F12"));
    EXPECT_TRUE(ShowsWithin(host, kTimeout)) << "the new key works";
    UnregisterHotKey(NULL, 7);
}

/* The hot key is pressed in another program (Notepad) and let go there;
 * what the user types next goes into the command box whole, its first
 * blank too, although the host's thread never saw Ctrl and Alt go up. */
TEST(HostHotKey, WhatIsTypedAfterTheKeyArrivesWhole)
{
    HostRun host;
    ASSERT_TRUE(host.Start(""));
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION notepad = {};
    char line[] = "notepad.exe";
    ASSERT_TRUE(CreateProcessA(NULL, line, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &notepad));
    HWND editor = WaitForWindow("Notepad", NULL);
    ASSERT_NE(editor, (HWND)NULL);
    RECT r;
    GetWindowRect(editor, &r);
    char click[96];
    _snprintf(click, sizeof click, "mousemove %ld %ld click 1 sleep 0.3 key ctrl+alt+space", r.left + 100, r.top + 100);
    ASSERT_TRUE(RunXdotool(click));
    ASSERT_TRUE(ShowsWithin(host, kTimeout));
    HWND edit = FindWindowExA(host.Combo(), NULL, "Edit", NULL);
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(host.window) == edit; }));
    ASSERT_TRUE(RunXdotool("type 'a b c d'"));
    EXPECT_TRUE(WaitUntil([&] { return WindowText(edit) == "a b c d"; })) << WindowText(edit);
    EXPECT_TRUE(host.Close());
    TerminateProcess(notepad.hProcess, 0);
    CloseHandle(notepad.hProcess);
    CloseHandle(notepad.hThread);
}
