/*
 * Display boxes are opened here, most through typed commands and some by direct calls, and checked
 * for layout, placement, closing results and accelerator handling. A CommandBox holds the window
 * in box and the thread that runs it in thread; a test presses a button or key first and then
 * takes the closing result from Finish(), 1 for OK and 2 for Cancel. The modal tests read the same
 * numbers from the exit code of the command's thread. Each test calls WriteSettings("") before it
 * opens a box.
 */
#include "displaytest.h"

/* ---- Opening, layout and the place of the next box ---- */

TEST(DisplayBoxLayout, TopRowButtonsAndTextBelowWithTheDefaultSize)
{
    WriteSettings("");
    std::string listing = "Directory of C:\\\r\n\r\n";
    for (int i = 0; i < 40; i++)
        listing += "README" + std::to_string(i) + " TXT      1024  22.12.2026  03:38  The quick brown fox\r\n";
    CommandBox open(listing, 3);
    HWND box = open.box;
    // The labels do not come in screen order: OK and Cancel are listed first, although the table
    // below places them to the right of Find, Save and Print.
    EXPECT_EQ(ButtonLabels(box), std::vector<std::string>({ "OK", "Cancel", "Find", "Save", "Print" }));

    RECT w = WindowRect(box);
    // Width is counted in 24 units and height in 16, each unit taken from the screen's own
    // resolution, so the expected size follows the display's dots per inch instead of being a
    // fixed pixel count.
    EXPECT_EQ(w.right - w.left, 2 * GetSystemMetrics(SM_CXFRAME) + 24 * PixelsPerInchOver8(LOGPIXELSX));
    EXPECT_EQ(w.bottom - w.top, GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME) +
                                    16 * PixelsPerInchOver8(LOGPIXELSY));
    RECT client;
    GetClientRect(box, &client);
    // Find, Save and Print are packed from the left, each starting where the one before ends (0 +
    // 36 = 36, 36 + 36 = 72). OK and Cancel are measured back from the right edge, so the client
    // rectangle has to be read first.
    struct { const char *label; int left, width; } row[] = {
        { "Find", 0, 36 }, { "Save", 36, 36 }, { "Print", 72, 39 },
        { "OK", client.right - 72, 36 }, { "Cancel", client.right - 36, 36 },
    };
    for (auto &b : row) {
        RECT r = ChildRect(box, FindChild(box, "Button", b.label));
        EXPECT_EQ(r.left, b.left) << b.label;
        EXPECT_EQ(r.right - r.left, b.width) << b.label;
        EXPECT_EQ(r.top, 0) << b.label;
        EXPECT_EQ(r.bottom, 20) << b.label;
    }
    // The text control begins at 20, exactly where the buttons end, and fills the rest of the
    // client area with no margin.
    RECT text = ChildRect(box, GetDlgItem(box, 200));
    EXPECT_EQ(text.left, 0);
    EXPECT_EQ(text.top, 20);
    EXPECT_EQ(text.right, client.right);
    EXPECT_EQ(text.bottom, client.bottom);
    EXPECT_EQ(GetForegroundWindow(), box);
    Screenshot("displaybox_listing", box);
    PressButton(box, "OK");
    EXPECT_EQ(open.Finish(), 1u);
}

TEST(DisplayBoxCascade, NextBoxStepsFromTheLastPlaceAndWrapsAtTheScreenEdge)
{
    WriteSettings("");
    int stepX = GetSystemMetrics(SM_CXSIZE), stepY = GetSystemMetrics(SM_CYSIZE);
    CommandBox first("first\r\n", 1, true, "First");
    CommandBox second("second\r\n", 1, true, "Second");
    RECT a = WindowRect(first.box), b = WindowRect(second.box);
    EXPECT_EQ(b.left, a.left + stepX);
    EXPECT_EQ(b.top, a.top + stepY);
    EXPECT_EQ(b.right - b.left, a.right - a.left);
    EXPECT_EQ(b.bottom - b.top, a.bottom - a.top);

    /* Moved so that one more step passes the right edge: the next box
     * starts at the top-left corner, and the one after steps from there. */
    int width = b.right - b.left;
    // With a 1024 pixel screen, a 300 pixel box and a step of 18, the left edge becomes 1024 - 300
    // - 9 = 715. The box still ends on the screen at 1015, but one more step would end at 1033.
    SetWindowPos(second.box, NULL, GetSystemMetrics(SM_CXSCREEN) - width - stepX / 2, 40, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CommandBox third("third\r\n", 1, true, "Third");
    RECT c = WindowRect(third.box);
    // Both coordinates go back to 0, although only the right edge would have been passed. It also
    // shows that the place is taken from where the second box was moved to, not from where it
    // opened.
    EXPECT_EQ(c.left, 0);
    EXPECT_EQ(c.top, 0);
    CommandBox fourth("fourth\r\n", 1, true, "Fourth");
    RECT d = WindowRect(fourth.box);
    EXPECT_EQ(d.left, stepX);
    EXPECT_EQ(d.top, stepY);

    // All four boxes stay open until the placement checks are done, and each must still return its
    // own result.
    for (CommandBox *open : { &first, &second, &third, &fourth }) {
        PressButton(open->box, "OK");
        EXPECT_EQ(open->Finish(), 1u);
    }
}

/* Writes Vuetrix.Ini in the Windows directory for one test and removes it
 * again, so that no other test sees it. */
struct VuetrixIni {
    std::string path = WindowsDir() + "\\Vuetrix.Ini";
    explicit VuetrixIni(const std::string &text) { WriteFileText(path, text); }
    // The destructor also runs when a failed ASSERT leaves the test early, so the file does not
    // outlast the test.
    ~VuetrixIni() { DeleteFileA(path.c_str()); }
};

TEST(DisplayBoxCascade, WidthAndDepthComeFromVuetrixIni)
{
    WriteSettings("");
    // The file must exist before the box opens. Being declared first, it is also destroyed last,
    // after the box object.
    VuetrixIni ini("[Display]\r\nWidth=520\r\nDepth=310\r\n");
    CommandBox open("sized\r\n");
    RECT r = WindowRect(open.box);
    EXPECT_EQ(r.right - r.left, 520);
    EXPECT_EQ(r.bottom - r.top, 310);
    PressButton(open.box, "OK");
    EXPECT_EQ(open.Finish(), 1u);
}

/* ---- Closing: buttons, keys and the window's Close command ---- */

struct CloseCase {
    const char *name;
    // Bit 1 asks for OK and bit 2 for Cancel, so 3 gives both. With neither bit set the box still
    // gets OK: 0x104 has both low bits clear and opens like 0.
    UINT buttons;
    // When false, the buttons named in labels are expected to be disabled for the whole test.
    bool enable;
    std::vector<std::string> labels;
    const char *button;     /* pressed when set */
    UINT key;               /* else pressed when set; else the Close command */
    DWORD result;
};

// GoogleTest finds this overload by argument type and prints the case name in failures instead of
// the raw bytes of the struct.
static void PrintTo(const CloseCase &c, std::ostream *os)
{
    *os << c.name;
}

class DisplayBoxClose : public testing::TestWithParam<CloseCase> {};

TEST_P(DisplayBoxClose, ResultOfTheWayTheBoxIsClosed)
{
    const CloseCase &c = GetParam();
    WriteSettings("");
    CommandBox open("Closing\r\n", c.buttons, c.enable);
    std::vector<std::string> labels = c.labels;
    labels.insert(labels.end(), { "Find", "Save", "Print" });
    EXPECT_EQ(ButtonLabels(open.box), labels);
    // Only the closing buttons are compared with enable; Find, Save and Print are checked for
    // presence alone.
    for (const std::string &label : c.labels)
        EXPECT_EQ(IsWindowEnabled(FindChild(open.box, "Button", label.c_str())) != 0, c.enable) << label;

    if (c.button)
        EXPECT_TRUE(PressButton(open.box, c.button));
    else if (c.key)
        PressKey(open.box, c.key);
    else
        PostMessageA(open.box, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(open.Finish(), c.result);
    EXPECT_FALSE(IsWindow(open.box));
}

// Return and Esc work by key, not by visible button: Esc gives 2 in a box that has only OK, and
// both keys work while the buttons are disabled. The Close command gives 1 even where Cancel is
// the only button.
INSTANTIATE_TEST_SUITE_P(Table, DisplayBoxClose, testing::Values(
    CloseCase{ "OkButton", 1, true, { "OK" }, "OK", 0, 1 },
    CloseCase{ "CancelButton", 2, true, { "Cancel" }, "Cancel", 0, 2 },
    CloseCase{ "BothCancelButton", 3, true, { "OK", "Cancel" }, "Cancel", 0, 2 },
    CloseCase{ "BothOkButton", 3, true, { "OK", "Cancel" }, "OK", 0, 1 },
    CloseCase{ "Enter", 3, true, { "OK", "Cancel" }, nullptr, VK_RETURN, 1 },
    CloseCase{ "Esc", 1, true, { "OK" }, nullptr, VK_ESCAPE, 2 },
    CloseCase{ "NoFlagsGiveOk", 0, true, { "OK" }, nullptr, VK_RETURN, 1 },
    CloseCase{ "OtherBitsIgnored", 0x104, true, { "OK" }, "OK", 0, 1 },
    CloseCase{ "EnterWhileDisabled", 1, false, { "OK" }, nullptr, VK_RETURN, 1 },
    CloseCase{ "EscWhileDisabled", 3, false, { "OK", "Cancel" }, nullptr, VK_ESCAPE, 2 },
    CloseCase{ "CloseCommandCountsAsOk", 3, true, { "OK", "Cancel" }, nullptr, 0, 1 },
    CloseCase{ "CloseCommandWhileDisabled", 2, false, { "Cancel" }, nullptr, 0, 1 }),
    [](const testing::TestParamInfo<CloseCase> &info) { return std::string(info.param.name); });

struct ModalCase {
    const char *name;
    UINT buttons;
    const char *button;     /* pressed when set, else the Close command */
    DWORD result;
};

static void PrintTo(const ModalCase &c, std::ostream *os)
{
    *os << c.name;
}

class DisplayBoxModalClose : public testing::TestWithParam<ModalCase> {};

TEST_P(DisplayBoxModalClose, OwnerDisabledWhileOpenAndResultReturned)
{
    const ModalCase &c = GetParam();
    WriteSettings("");
    std::string path = FreshDir("display_modal") + "\\text.txt";
    WriteFileText(path, "Loaded libraries:\r\nkorvapi.dll\r\n");
    // The button bits, title and file path are passed as command words, for example "dmodal 3
    // Libraries" followed by the path, so the file must be written before the command starts.
    std::string typed = "dmodal " + std::to_string(c.buttons) + " Libraries " + path;
    Thread command = StartCommand("korvdisptest.dll", typed.c_str());
    ASSERT_NE(command.handle, nullptr);
    HWND box = WaitForWindow("DisplayBoxWClass", "Libraries", command.id);
    ASSERT_NE(box, nullptr);
    HWND owner = WaitForWindow(NULL, "Modal owner", command.id);
    // The owner's state is polled, because the box can be found from this thread before the
    // command's thread has disabled its owner.
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowEnabled(owner); }));
    EXPECT_EQ(DisplayBoxText(box), "Loaded libraries:\r\nkorvapi.dll\r\n");
    if (c.button) {
        EXPECT_TRUE(IsWindowEnabled(FindChild(box, "Button", c.button)));
        EXPECT_TRUE(PressButton(box, c.button));
    } else {
        PostMessageA(box, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    // 99 is no expected result, so a value left unwritten cannot pass for a real one.
    DWORD result = 99;
    ASSERT_TRUE(Join(command, &result));
    EXPECT_EQ(result, c.result) << "9: the result differed from the variable or the owner stayed disabled";
}

INSTANTIATE_TEST_SUITE_P(Table, DisplayBoxModalClose, testing::Values(
    ModalCase{ "Ok", 3, "OK", 1 },
    ModalCase{ "Cancel", 3, "Cancel", 2 },
    ModalCase{ "CloseCommand", 2, nullptr, 1 }),
    [](const testing::TestParamInfo<ModalCase> &info) { return std::string(info.param.name); });

TEST(DisplayBoxModal, RefusesANullResultVariable)
{
    WriteSettings("");
    EXPECT_EQ(DisplayBoxModal(NULL, "Title", "text", 1, NULL), -1);
    // The search covers top-level windows of the whole desktop, so a box left open by another test
    // would fail this check too.
    EXPECT_EQ(FindWindowA("DisplayBoxWClass", NULL), nullptr);
}

/* ---- Accelerators as the host applies them ---- */

TEST(DisplayBoxAccelerators, EnterClosesABoxButNotAnotherWindow)
{
    WriteSettings("");
    HWND other = CreateWindowExA(0, "EDIT", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 50,
                                 NULL, NULL, NULL, NULL);
    // The message is built by hand and passed straight to the translator, so no keyboard input or
    // focus is involved.
    MSG msg = { other, WM_KEYDOWN, VK_RETURN, 1, 0, { 0, 0 } };
    EXPECT_EQ(DisplayBoxTranslateAccelerator(&msg), 0) << "before any box";
    int result = -1;
    // This box belongs to the test's own thread. The call itself sets result from -1 to 0, which
    // marks the box as still open.
    HWND box = DisplayBoxModeless(NULL, "Keys", "text\r\n", 1, &result);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(DisplayBoxTranslateAccelerator(&msg), 0) << "a window of another class";
    EXPECT_TRUE(IsWindow(box));

    msg.hwnd = GetDlgItem(box, 200);
    EXPECT_NE(DisplayBoxTranslateAccelerator(&msg), 0) << "the box's text control";
    // The box is checked only after the thread's waiting messages have been run, and by then
    // result must have changed from 0 to 1.
    Pump();
    EXPECT_FALSE(IsWindow(box));
    EXPECT_EQ(result, 1);
    DestroyWindow(other);
}

TEST(DisplayBoxAccelerators, CtrlFOpensFind)
{
    WriteSettings("");
    CommandBox open("xABCx\r\n");
    /* Ctrl held as the keyboard holds it: the key state is shared with the
     * box's thread while the input queues are attached. */
    ASSERT_TRUE(AttachThreadInput(GetCurrentThreadId(), open.thread.id, TRUE));
    BYTE keys[256];
    GetKeyboardState(keys);
    // The high bit of a key's byte marks it as held down.
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    PressKey(open.box, 'F');
    // Ctrl has to stay down until Find appears, since the box's thread reads the key state when it
    // handles the F key.
    HWND find = WaitForWindow("#32770", "Find", open.thread.id);
    // Ctrl is released and the queues are detached before the ASSERT, so a missing Find window
    // cannot leave either in place for later tests.
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    AttachThreadInput(GetCurrentThreadId(), open.thread.id, FALSE);
    ASSERT_NE(find, nullptr);
    PressButton(find, "Cancel");
    EXPECT_TRUE(WaitGone(find));
    PressButton(open.box, "OK");
    EXPECT_EQ(open.Finish(), 1u);
}
