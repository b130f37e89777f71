/*
 * Drives a running host through its window and checks the line history, showing and hiding, the
 * foreground window, the window's place and size, and the font and about dialogs. Each test starts
 * its own HostRun with a settings text, sends keys, messages or mouse moves, and then compares the
 * window, the history list or the values in the settings file. The host is another process, so
 * effects that come later are awaited with WaitUntil before they are compared. Three tests are run
 * from tables whose case names become part of the test name.
 */
#include <gtest/gtest.h>
#include "hostrun.h"

using namespace korvtest;

struct HistoryCase {
    const char *name;
    std::vector<std::string> lines;
    std::vector<std::string> history;   /* newest first */
};

// googletest finds this by the type of its argument and prints the case name in a failure instead
// of the raw bytes of the struct. It has to stay in the namespace of the struct.
static void PrintTo(const HistoryCase &c, std::ostream *os) { *os << c.name; }

class HostHistory : public testing::TestWithParam<HistoryCase> {};

TEST_P(HostHistory, RecordsLinesNewestFirst)
{
    const HistoryCase &c = GetParam();
    HostRun host;
    ASSERT_TRUE(host.Start(""));
    for (const auto &line : c.lines)
        host.Enter(line);
    EXPECT_EQ(host.History(), c.history);
    // A line that has been entered hides the window, also when it was a repeat or blanks.
    EXPECT_FALSE(host.Visible());
}

// A new line is compared with the top entry alone, letter case included. So a, a gives one entry,
// while a, b, a gives three, and the older a stays where it was.
INSTANTIATE_TEST_SUITE_P(Table, HostHistory, testing::Values(
    HistoryCase{ "RepeatOfTheTopIsNotAdded", { "quiet a", "quiet a" }, { "quiet a" } },
    HistoryCase{ "OlderLineComesBackOnTop", { "quiet a", "quiet b", "quiet a" },
                 { "quiet a", "quiet b", "quiet a" } },
    HistoryCase{ "CaseCounts", { "quiet a", "quiet A" }, { "quiet A", "quiet a" } },
    HistoryCase{ "BlanksAreRecorded", { "   " }, { "   " } }),
    [](const testing::TestParamInfo<HistoryCase> &info) { return std::string(info.param.name); });

// Counts down, to match the newest-first order of the list: Numbered(2, 65) runs from "quiet 65"
// to "quiet 2", which is 64 entries.
static std::vector<std::string> Numbered(int first, int last)
{
    std::vector<std::string> lines;
    for (int i = last; i >= first; i--)
        lines.push_back("quiet " + std::to_string(i));
    return lines;
}

TEST(HostHistoryLimit, SixtyFifthLineDropsTheOldestAndARepeatDropsNothing)
{
    HostRun host;
    ASSERT_TRUE(host.Start(""));
    // The 65th line pushes out "quiet 1", the oldest, and the list stays at 64.
    for (int i = 1; i <= 65; i++)
        host.Enter("quiet " + std::to_string(i));
    EXPECT_EQ(host.History(), Numbered(2, 65));

    /* With a full list, entering the top line again keeps all 64. */
    host.Enter("quiet 65");
    // "quiet 2" must still be there. A host that made room before it noticed the repeat would have
    // lost it.
    EXPECT_EQ(host.History(), Numbered(2, 65));
}

TEST(HostWindow, BlanksRunNothingAndEmptyEnterKeepsTheWindow)
{
    HostRun host;
    ASSERT_TRUE(host.Start(""));
    // Blanks count as a line: they hide the window and go into the history, though no command runs
    // and no message appears.
    host.Enter("   ");
    EXPECT_FALSE(host.Visible());
    // Enter shows the window again, empties the box, types nothing and presses Return, so the
    // window seen next is one that this Return did not hide.
    host.Enter("");
    EXPECT_TRUE(host.Visible()) << "Enter on an empty box leaves the window open; box \""
                                << WindowText(host.Combo()) << "\"";
    EXPECT_EQ(host.History(), std::vector<std::string>({ "   " })) << "only the blanks were recorded";
    EXPECT_EQ(WaitForMsgBox(0, 0), nullptr);
    EXPECT_EQ(host.Log(), "");
}

TEST(HostWindow, EscapeEmptiesTheBoxAndMinimiseHides)
{
    HostRun host;
    ASSERT_TRUE(host.Start(""));
    ASSERT_TRUE(host.Show());
    HWND edit = FindWindowExA(host.Combo(), NULL, "Edit", NULL);
    TypeText(edit, "dir half typed");
    PressKey(host.window, VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([&] { return !host.Visible(); }));
    EXPECT_EQ(WindowText(edit), "");
    EXPECT_EQ(host.Log(), "") << "nothing ran";

    ASSERT_TRUE(host.Show());
    // Sends the command that the minimise button would send. The host must answer by hiding its
    // window, so IsIconic has to stay false.
    PostMessageA(host.window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(WaitUntil([&] { return !host.Visible(); }));
    EXPECT_FALSE(IsIconic(host.window)) << "hidden, not minimised";
}

struct FocusCase {
    const char *name;
    const char *line;               /* run from the box; null: Esc */
};

static void PrintTo(const FocusCase &c, std::ostream *os) { *os << c.name; }

class HostFocus : public testing::TestWithParam<FocusCase> {};

/* A program of the user's is in front when the hot key comes; when the
 * window hides again, that program has the foreground back. */
TEST_P(HostFocus, ReturnsToTheWindowThatWasInFront)
{
    const FocusCase &c = GetParam();
    HostRun host;
    ASSERT_TRUE(host.Start(""));
    // This window belongs to the test's own thread, so the waits below call Pump to handle its
    // messages; without that it could not take part in changes of the foreground.
    HWND other = CreateWindowExA(0, "STATIC", "Another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 40, 40, 300, 200, NULL, NULL, NULL, NULL);
    ASSERT_NE(other, nullptr);
    SetForegroundWindow(other);
    ASSERT_TRUE(WaitUntil([&] { Pump(); return GetForegroundWindow() == other; }));

    ASSERT_TRUE(host.Show());
    EXPECT_TRUE(WaitUntil([&] { Pump(); return GetForegroundWindow() == host.window; }));
    /* A window that came up meanwhile without taking the focus lies
     * between them: the window below the host is not the one that was in
     * front. */
    HWND between = CreateWindowExA(0, "STATIC", "Between", WS_OVERLAPPEDWINDOW, 80, 80, 300, 200,
                                   NULL, NULL, NULL, NULL);
    ASSERT_NE(between, nullptr);
    // Puts the window directly below the host without activating it, so the order from the top is
    // host, Between, Another program. A host that simply gave way to the next window down would
    // bring Between to the front and fail.
    SetWindowPos(between, host.window, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (c.line) {
        // Enter calls Show once more while the host is already in front. The window remembered
        // from the first Show must survive this and not be replaced by the host itself.
        host.Enter(c.line);
    } else {
        PressKey(host.window, VK_ESCAPE);
        EXPECT_TRUE(WaitUntil([&] { return !host.Visible(); }));
    }
    EXPECT_TRUE(WaitUntil([&] { Pump(); return GetForegroundWindow() == other; }))
        << "in front: " << WindowText(GetForegroundWindow());
    DestroyWindow(between);
    DestroyWindow(other);
}

INSTANTIATE_TEST_SUITE_P(Table, HostFocus, testing::Values(
    FocusCase{ "AfterACommand", "quiet 1" },
    FocusCase{ "AfterEscape", nullptr }),
    [](const testing::TestParamInfo<FocusCase> &info) { return std::string(info.param.name); });

TEST(HostWindow, ShownWindowHasItsControlsAndTheCurrentDirectory)
{
    HostRun host;
    std::string directory = FreshDir("host_window_cwd");
    ASSERT_TRUE(host.Start("", directory));
    ASSERT_TRUE(host.Show());
    EXPECT_EQ(WindowText(host.window), "Korvex");
    EXPECT_EQ(ButtonLabels(host.window), std::vector<std::string>({ "OK", "Cancel" }));
    EXPECT_EQ(GetForegroundWindow(), host.window);
    // The focus belongs in the edit control inside the combo box, so that typing can begin at
    // once.
    EXPECT_EQ(FocusOf(host.window), FindWindowExA(host.Combo(), NULL, "Edit", NULL));
    EXPECT_TRUE(Screenshot("host_window", host.window));
}

// A client rectangle starts at 0, so its right edge is the width. The frame is not counted, unlike
// in HostRun::Rect.
static int ClientWidth(HWND window)
{
    RECT r;
    GetClientRect(window, &r);
    return r.right;
}

// The screen size and the line height are known only at run time, so the table uses special values
// for them, which the test body turns into pixels.
struct PlaceCase {
    const char *name;
    int left, top, width;           /* settings; screen-relative when negative */
    int expectLeft, expectTop;      /* -1: flush with the right / bottom edge */
    int expectClientWidth;          /* 0: the screen's width; -9: 9 line heights */
};

static void PrintTo(const PlaceCase &c, std::ostream *os) { *os << c.name; }

class HostPlace : public testing::TestWithParam<PlaceCase> {};

TEST_P(HostPlace, FirstPlaceFromTheSettings)
{
    const PlaceCase &c = GetParam();
    int screenX = GetSystemMetrics(SM_CXSCREEN), screenY = GetSystemMetrics(SM_CYSCREEN);
    HostRun host;
    /* The first start writes the line height of the font, so that the
     * second opens without scaling. */
    ASSERT_TRUE(host.Start(""));
    int lineDepth = SettingInt("Korvex", "MainEditDepth");
    ASSERT_GT(lineDepth, 0);
    // The first host must be gone before the second start, which finds its window by class name.
    ASSERT_TRUE(host.Close());

    // A negative place counts back from the right or bottom edge: on a screen 1024 wide, -50
    // becomes 974.
    int left = c.left < 0 ? screenX + c.left : c.left;
    int top = c.top < 0 ? screenY + c.top : c.top;
    ASSERT_TRUE(host.Start("[Korvex]\nMainEditDepth=" + std::to_string(lineDepth)
                           + "\nLeft=" + std::to_string(left) + "\nTop=" + std::to_string(top)
                           + "\nWidth=" + std::to_string(c.width) + "\n"));
    RECT r = host.Rect();
    int clientWidth = ClientWidth(host.window);
    // 0 becomes the screen width and -9 nine line heights; with a line height of 16 that is 144.
    // Other values are pixels as they stand.
    int expectWidth = c.expectClientWidth == 0 ? screenX
                      : c.expectClientWidth == -9 ? 9 * lineDepth : c.expectClientWidth;
    EXPECT_EQ(clientWidth, expectWidth);
    if (c.expectLeft == -1)
        EXPECT_EQ(r.right, screenX);
    else
        EXPECT_EQ(r.left, c.expectLeft);
    if (c.expectTop == -1)
        EXPECT_EQ(r.bottom, screenY);
    else
        EXPECT_EQ(r.top, c.expectTop);
}

// Stored as screen width - 50 with a width of 400, the window would run far over the right edge;
// it keeps its width and is moved left until its right edge is flush. A width of 5000 is cut to
// the screen's, and 20 is raised to nine line heights.
INSTANTIATE_TEST_SUITE_P(Table, HostPlace, testing::Values(
    PlaceCase{ "AsStored", 100, 120, 400, 100, 120, 400 },
    PlaceCase{ "WiderThanTheScreen", 0, 0, 5000, -1, 0, 0 },
    PlaceCase{ "OffTheRightEdge", -50, 10, 400, -1, 10, 400 },
    PlaceCase{ "NarrowerThanTheLeast", 10, 10, 20, 10, 10, -9 }),
    [](const testing::TestParamInfo<PlaceCase> &info) { return std::string(info.param.name); });

TEST(HostWindow, DraggingTheCornerChangesOnlyTheWidthDownToTheLeast)
{
    HostRun host;
    ASSERT_TRUE(host.Start("[Korvex]\nLeft=200\nTop=200\n"));
    ASSERT_TRUE(host.Show());
    RECT before = host.Rect();
    int lineDepth = SettingInt("Korvex", "MainEditDepth");
    char drag[256];
    // The button goes down two pixels inside the corner, on the frame. The pointer then moves in
    // two steps with pauses, so that the host can follow, and ends 20 pixels from the left edge
    // and 200 below the window: narrower than the least width, and a pull on the height that must
    // have no effect. Six numbers of at most 11 characters and the fixed words stay below 256.
    _snprintf(drag, sizeof drag,
              "mousemove %ld %ld mousedown 1 sleep 0.2 mousemove %ld %ld sleep 0.2 "
              "mousemove %ld %ld sleep 0.2 mouseup 1",
              before.right - 2, before.bottom - 2, before.right - 200, before.bottom + 100,
              before.left + 20, before.bottom + 200);
    ASSERT_TRUE(RunXdotool(drag));
    EXPECT_TRUE(WaitUntil([&] { return ClientWidth(host.window) == 9 * lineDepth; }))
        << "client width " << ClientWidth(host.window) << ", least " << 9 * lineDepth;
    RECT after = host.Rect();
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
    // The stored width is that of the client area, the same measure the Width setting is read back
    // in.
    EXPECT_EQ(SettingInt("Korvex", "Width"), 9 * lineDepth);
}

TEST(HostWindow, FontChangeScalesTheWidthWithTheLineHeight)
{
    HostRun host;
    ASSERT_TRUE(host.Start(""));
    int oldDepth = SettingInt("Korvex", "MainEditDepth");
    RECT before = host.Rect();
    ASSERT_TRUE(host.Show());
    // Posted, not sent: the dialog is modal, and a sent message might not return until it is
    // closed.
    PostMessageA(host.window, WM_SYSCOMMAND, 101, 0);
    HWND dialog = WaitForWindow("#32770", "Font", host.thread);
    ASSERT_NE(dialog, nullptr);
    /* A larger size from the list, small enough for the window to stay
     * within the screen. */
    HWND sizes = GetDlgItem(dialog, 0x472);
    // Index 8 is chosen next, so the list needs at least nine sizes.
    ASSERT_GT(SendMessageA(sizes, CB_GETCOUNT, 0, 0), 8);
    SendMessageA(sizes, CB_SETCURSEL, 8, 0);
    PressButton(dialog, "OK");
    ASSERT_TRUE(WaitGone(dialog));

    // The dialog being gone does not mean that the new font is in use; the stored line height
    // tells when it is.
    ASSERT_TRUE(WaitUntil([&] { return SettingInt("Korvex", "MainEditDepth") > oldDepth; }));
    int newDepth = SettingInt("Korvex", "MainEditDepth");
    EXPECT_GT(newDepth, oldDepth);
    // A negative height is the character height in the Windows font structure. A missing entry
    // reads as 0 and fails.
    EXPECT_LT(SettingInt("Font", "FontSize", 0), 0) << "the height as the dialog gives it";
    RECT after = host.Rect();
    // The whole window width is scaled, frame included, and MulDiv rounds to the nearest pixel:
    // 400 wide with line heights 16 and 20 gives 500.
    EXPECT_EQ(after.right - after.left, MulDiv(before.right - before.left, newDepth, oldDepth));
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    Screenshot("host_window_large_font", host.window);

    /* The dialog opens again on the font in use. */
    std::string settings = ReadFileText(SettingsPath());
    size_t at = settings.find("FontFace=");
    ASSERT_NE(at, std::string::npos) << settings;
    // "FontFace=" is 9 characters long, so the name starts at at + 9 and ends before the line
    // break. With no line break the count is larger than what is left, and substr takes the rest
    // of the text.
    std::string face = settings.substr(at + 9, settings.find_first_of("\r\n", at) - at - 9);
    PostMessageA(host.window, WM_SYSCOMMAND, 101, 0);
    dialog = WaitForWindow("#32770", "Font", host.thread);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(WindowText(GetDlgItem(dialog, 0x470)), face);
    PressButton(dialog, "Cancel");
    ASSERT_TRUE(WaitGone(dialog));
}

TEST(HostWindow, AboutBoxAndItsInformation)
{
    HostRun host;
    ASSERT_TRUE(host.Start(""));
    ASSERT_TRUE(host.Show());
    PostMessageA(host.window, WM_SYSCOMMAND, 102, 0);
    HWND about = WaitForWindow("#32770", "About Korvex", host.thread);
    ASSERT_NE(about, nullptr);
    EXPECT_NE(FindChild(about, "Static", "Korvex v1.4 for Windows NT"), nullptr);
    EXPECT_EQ(ButtonLabels(about), std::vector<std::string>({ "OK", "&Info" }));
    EXPECT_TRUE(Screenshot("host_about", about));

    PressButton(about, "&Info");
    HWND info = NULL;
    ASSERT_TRUE(WaitUntil([&] {
        // Both boxes have the same class and title, so the search goes on from each window found
        // and passes over the first box and any that is not visible.
        for (HWND w = NULL; (w = FindWindowExA(NULL, w, "#32770", "About Korvex")) != NULL;)
            if (w != about && IsWindowVisible(w))
                info = w;
        return info != NULL;
    }));
    EXPECT_EQ(ButtonLabels(info), std::vector<std::string>({ "OK" }));
    // One OK has to close both boxes, so the about box gets no key or button press of its own.
    PressButton(info, "OK");
    EXPECT_TRUE(WaitGone(info));
    EXPECT_TRUE(WaitGone(about)) << "closing the information closes the about box";
}
