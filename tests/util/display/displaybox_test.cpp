/*
 * Opens display boxes, drives them with button presses, keys and window messages, and checks their
 * layout, cascade place, closing result, modal owner, accelerators and clipboard keys. Most tests
 * hold the box in a CommandBox, where it runs on another thread, so its reactions often have to be
 * waited for; once it is closed, Finish yields the result, 1 for OK and 2 for Cancel. The modal
 * cases start the dmodal command themselves and take its exit code through Join. Place and size
 * carry over from one box to the next, so the order of opening, moving and closing matters.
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
    // This order is not the one on screen: OK and Cancel are listed first but stand at the right
    // end of the row.
    EXPECT_EQ(ButtonLabels(box), std::vector<std::string>({ "OK", "Cancel", "Find", "Save", "Print" }));

    /* The default size holds 80 columns (DisplayBoxSize): the listing's
     * lines need no horizontal bar. */
    EXPECT_FALSE(GetWindowLongA(GetDlgItem(box, 200), GWL_STYLE) & WS_HSCROLL);
    RECT client;
    GetClientRect(box, &client);
    // Find, Save and Print are packed from the left, each starting where the one before ends (36 +
    // 36 = 72). OK and Cancel are measured from the right edge, with Cancel outermost; an OK
    // without Cancel takes that last place, as the resize test expects.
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
    // 200 is the id of the text control, which must fill the client area below the 20 pixel button
    // row.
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

/* Pixels of the image inside r that are not the box's white background. */
static int Drawn(const Image &image, RECT r)
{
    // The loops clamp r to the image, so a button partly outside the client area cannot index
    // beyond the pixels. The mask drops the top byte, which is not part of the colour.
    int drawn = 0;
    for (int y = std::max(0, (int)r.top); y < std::min(image.height, (int)r.bottom); y++)
        for (int x = std::max(0, (int)r.left); x < std::min(image.width, (int)r.right); x++)
            drawn += (image.pixels[y * image.width + x] & 0xFFFFFF) != 0xFFFFFF;
    return drawn;
}

TEST(DisplayBoxLayout, OkStaysAtTheRightEdgeAtEverySize)
{
    WriteSettings("");
    CommandBox open(Lines(4000));
    HWND box = open.box, ok = FindChild(box, "Button", "OK");
    ASSERT_NE(ok, nullptr);
    RECT start = WindowRect(box);
    const SIZE sizes[] = { { 300, 200 }, { 900, 600 }, { 1200, 900 }, { 640, 480 }, { 1260, 300 } };
    for (const SIZE &size : sizes) {
        /* Growing step by step, as a drag does. */
        RECT now = WindowRect(box);
        // Each step is worked out from the size before the loop and divides last, so rounding does
        // not add up and step 4 lands exactly on the target: from 300 to 900 the widths are 450,
        // 600, 750 and 900.
        for (int step = 1; step <= 4; step++) {
            int w = now.right - now.left + (size.cx - (now.right - now.left)) * step / 4;
            int h = now.bottom - now.top + (size.cy - (now.bottom - now.top)) * step / 4;
            SetWindowPos(box, NULL, 0, 0, w, h, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
            Pump();
        }
        // The box paints on its own thread, so a capture taken without waiting could show the
        // state before the resize.
        ASSERT_TRUE(WaitPainted(box));
        RECT client, at = ChildRect(box, ok);
        GetClientRect(box, &client);
        EXPECT_EQ(at.right, client.right) << size.cx << "x" << size.cy;
        EXPECT_EQ(at.left, client.right - 36) << size.cx << "x" << size.cy;
        EXPECT_TRUE(IsWindowVisible(ok));
        // The button covers 36 by 20, or 720 pixels; more than 100 of them must differ from white,
        // which a button that was moved but not repainted would fail.
        EXPECT_GT(Drawn(CaptureClient(box), at), 100)
            << "OK is drawn at " << size.cx << "x" << size.cy;
    }
    Screenshot("displaybox_resized", box);
    // A new box takes over the last one's size, as the cascade test shows, so the size from before
    // the loop is restored instead of leaving 1260 by 300 behind.
    SetWindowPos(box, NULL, 0, 0, start.right - start.left, start.bottom - start.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    PressButton(box, "OK");
    EXPECT_EQ(open.Finish(), 1u);
}

static void MoveBox(HWND box, int left, int top, int width, int height)
{
    SetWindowPos(box, NULL, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

TEST(DisplayBoxCascade, NextBoxStepsFromTheLastPlaceAndWrapsAtTheScreenEdge)
{
    WriteSettings("");
    // The cascade step is the system's caption button size, read at run time because it depends on
    // the display settings.
    int stepX = GetSystemMetrics(SM_CXSIZE), stepY = GetSystemMetrics(SM_CYSIZE);
    int screenX = GetSystemMetrics(SM_CXSCREEN), screenY = GetSystemMetrics(SM_CYSCREEN);
    std::vector<CommandBox *> boxes;
    // The boxes must stay open while later ones are placed, so they live on the heap and the
    // vector owns them until each is finished and deleted.
    auto open = [&](const char *title) {
        boxes.push_back(new CommandBox("text\r\n", 1, true, title));
        return WindowRect(boxes.back()->box);
    };

    RECT a = open("First"), b = open("Second");
    EXPECT_EQ(b.left, a.left + stepX);
    EXPECT_EQ(b.top, a.top + stepY);
    EXPECT_EQ(b.right - b.left, a.right - a.left);
    EXPECT_EQ(b.bottom - b.top, a.bottom - a.top);

    /* Moving and resizing a box decides the place and size of the next. */
    MoveBox(boxes[1]->box, 300, 200, 350, 250);
    RECT c = open("Third");
    EXPECT_EQ(c.left, 300 + stepX);
    EXPECT_EQ(c.top, 200 + stepY);
    EXPECT_EQ(c.right - c.left, 350);
    EXPECT_EQ(c.bottom - c.top, 250);

    /* One more step would pass the right edge, then the bottom: the next
     * box starts at the top-left corner, and the one after steps from it. */
    MoveBox(boxes[2]->box, screenX - 350 - stepX / 2, 40, 350, 250);
    // The Third was left half a step short of the right edge, so left + stepX + 350 passes
    // screenX. Both coordinates go back to 0, although there was still room downwards.
    RECT d = open("Fourth");
    EXPECT_EQ(d.left, 0);
    EXPECT_EQ(d.top, 0);
    MoveBox(boxes[3]->box, 40, screenY - 250 - stepY / 2, 350, 250);
    // The same with the bottom edge: top + stepY + 250 passes screenY, and left returns to 0 as
    // well although 40 + stepX would fit.
    RECT e = open("Fifth");
    EXPECT_EQ(e.left, 0);
    EXPECT_EQ(e.top, 0);
    RECT f = open("Sixth");
    EXPECT_EQ(f.left, stepX);
    EXPECT_EQ(f.top, stepY);

    // The Sixth was opened last and is also closed last, so its place is the one the Seventh must
    // take, this time without a step.
    for (CommandBox *box : boxes) {
        PressButton(box->box, "OK");
        EXPECT_EQ(box->Finish(), 1u);
        delete box;
    }
    /* With no box open, the next opens where the last one was put. */
    RECT g = open("Seventh");
    EXPECT_EQ(g.left, f.left);
    EXPECT_EQ(g.top, f.top);
    PressButton(boxes.back()->box, "OK");
    EXPECT_EQ(boxes.back()->Finish(), 1u);
    delete boxes.back();
}

/* Writes Vuetrix.Ini in the Windows directory for one test and removes it
 * again, so that no other test sees it. */
struct VuetrixIni {
    std::string path = WindowsDir() + "\\Vuetrix.Ini";
    explicit VuetrixIni(const std::string &text) { WriteFileText(path, text); }
    ~VuetrixIni() { DeleteFileA(path.c_str()); }
};

TEST(DisplayBoxCascade, WidthAndDepthComeFromVuetrixIni)
{
    WriteSettings("");
    // Declared before the box, because the file must exist when the box opens; being destroyed in
    // reverse order, it also outlives the box.
    VuetrixIni ini("[Display]\r\nWidth=520\r\nDepth=310\r\n");
    CommandBox open("sized\r\n");
    RECT r = WindowRect(open.box);
    // Width and Depth give the outer size of the window, frame and title bar included.
    EXPECT_EQ(r.right - r.left, 520);
    EXPECT_EQ(r.bottom - r.top, 310);
    PressButton(open.box, "OK");
    EXPECT_EQ(open.Finish(), 1u);
}

/* ---- Closing: buttons, keys and the window's Close command ---- */

struct CloseCase {
    const char *name;
    // Bit 1 asks for OK and bit 2 for Cancel. With neither set the box gets OK, which is why 0 and
    // 0x104 behave like 1.
    UINT buttons;
    // Whether OK and Cancel are enabled. Enter, Esc and the Close command work either way.
    bool enable;
    // The closing buttons alone; the test appends Find, Save and Print, which it expects in each
    // case.
    std::vector<std::string> labels;
    const char *button;     /* pressed when set */
    UINT key;               /* else pressed when set; else the Close command */
    DWORD result;
};

// GoogleTest finds this through the argument's type and uses it in its messages; without it a case
// would be printed as raw bytes.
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
    for (const std::string &label : c.labels)
        EXPECT_EQ(IsWindowEnabled(FindChild(open.box, "Button", label.c_str())) != 0, c.enable) << label;

    // Rows with enable false name no button, since a disabled one cannot be pressed; they close
    // the box by key or by the Close command.
    if (c.button)
        EXPECT_TRUE(PressButton(open.box, c.button));
    else if (c.key)
        PressKey(open.box, c.key);
    else
        PostMessageA(open.box, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(open.Finish(), c.result);
    EXPECT_FALSE(IsWindow(open.box));
}

// The result follows the way of closing, not the buttons present: Esc gives 2 in a box with OK
// alone, and the Close command gives 1 in a box with Cancel alone. The names become part of the
// test names, so they must be unique and made of letters and digits.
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

// There is no enable field here: a modal box must have its buttons enabled from the start, which
// the test checks before it presses one.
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
    std::string typed = "dmodal " + std::to_string(c.buttons) + " Libraries " + path;
    Thread command = StartCommand("korvdisptest.dll", typed.c_str());
    ASSERT_NE(command.handle, nullptr);
    HWND box = WaitForWindow("DisplayBoxWClass", "Libraries", command.id);
    ASSERT_NE(box, nullptr);
    HWND owner = WaitForWindow(NULL, "Modal owner", command.id);
    // The owner belongs to the command's thread and may still be enabled at the moment the box is
    // found, so its state is polled.
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowEnabled(owner); }));
    EXPECT_EQ(DisplayBoxText(box), "Loaded libraries:\r\nkorvapi.dll\r\n");
    if (c.button) {
        EXPECT_TRUE(IsWindowEnabled(FindChild(box, "Button", c.button)));
        EXPECT_TRUE(PressButton(box, c.button));
    } else {
        PostMessageA(box, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    // 99 is neither a box result nor the command's failure code 9, so a result that was not filled
    // in can be told apart.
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
    // The search names no title, so a box left open by another test would fail it too.
    EXPECT_EQ(FindWindowA("DisplayBoxWClass", NULL), nullptr);
}

/* ---- Accelerators as the host applies them ---- */

TEST(DisplayBoxAccelerators, EnterClosesABoxButNotAnotherWindow)
{
    WriteSettings("");
    HWND other = CreateWindowExA(0, "EDIT", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 50,
                                 NULL, NULL, NULL, NULL);
    MSG msg = { other, WM_KEYDOWN, VK_RETURN, 1, 0, { 0, 0 } };
    EXPECT_EQ(DisplayBoxTranslateAccelerator(&msg), 0) << "before any box";
    int result = -1;
    // Opened directly, this box belongs to the test's own thread, and its messages wait until Pump
    // runs. The result variable must outlive the box: it is 0 while the box is open and receives 1
    // when Enter closes it.
    HWND box = DisplayBoxModeless(NULL, "Keys", "text\r\n", 1, &result);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(DisplayBoxTranslateAccelerator(&msg), 0) << "a window of another class";
    EXPECT_TRUE(IsWindow(box));

    // The key stays the same and just the target changes: Enter sent to a child of the box counts
    // as meant for the box.
    msg.hwnd = GetDlgItem(box, 200);
    EXPECT_NE(DisplayBoxTranslateAccelerator(&msg), 0) << "the box's text control";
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
    // The high bit marks a key as held down.
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    PressKey(open.box, 'F');
    HWND find = WaitForWindow("#32770", "Find", open.thread.id);
    // Ctrl is released and the threads are detached before find is checked, because a failed
    // ASSERT leaves the test at once and would skip both.
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    AttachThreadInput(GetCurrentThreadId(), open.thread.id, FALSE);
    ASSERT_NE(find, nullptr);
    PressButton(find, "Cancel");
    EXPECT_TRUE(WaitGone(find));
    PressButton(open.box, "OK");
    EXPECT_EQ(open.Finish(), 1u);
}

/* ---- The keyboard's copy and select-all ---- */

/* Presses vk with Ctrl held, as real key presses to the window in front. */
static void PressCtrl(UINT vk)
{
    INPUT keys[4] = {};
    // Each pair is a key and its flags. Ctrl goes down first and up last, and a single SendInput
    // call keeps other input from slipping in between.
    UINT order[4][2] = {
        { VK_CONTROL, 0 }, { vk, 0 }, { vk, KEYEVENTF_KEYUP }, { VK_CONTROL, KEYEVENTF_KEYUP }
    };
    for (int i = 0; i < 4; i++) {
        keys[i].type = INPUT_KEYBOARD;
        keys[i].ki.wVk = (WORD)order[i][0];
        keys[i].ki.dwFlags = order[i][1];
    }
    SendInput(4, keys, sizeof keys[0]);
}

TEST(DisplayBoxKeys, CtrlCCopiesTheSelectionAndCtrlASelectsAll)
{
    WriteSettings("");
    const std::string text = "first line\r\nsecond line\r\nthird line\r\n";
    CommandBox open(text);
    HWND control = GetDlgItem(open.box, 200);
    // SendInput reaches whichever window is in front, so the keys must not be sent before the box
    // is there.
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == open.box; }));

    ClearClipboard();
    // "first line" and its CR LF take positions 0 to 11, so the second line starts at 12 and its
    // 11 characters end before 23.
    CHARRANGE second = { 12, 23 };
    SendMessageA(control, EM_EXSETSEL, 0, (LPARAM)&second);
    PressCtrl('C');
    EXPECT_TRUE(WaitUntil([&] { return ClipboardText() == "second line"; }, 3000))
        << ClipboardText();

    ClearClipboard();
    PressCtrl('A');
    // At least the 37 characters of the text must be selected; more is accepted, since a rich edit
    // control can count a closing paragraph mark as well.
    EXPECT_TRUE(WaitUntil(
        [&] { return Selection(open.box).cpMax - Selection(open.box).cpMin >= (LONG)text.size(); },
        3000))
        << Selection(open.box).cpMin << "-" << Selection(open.box).cpMax;
    PressCtrl('C');
    EXPECT_TRUE(WaitUntil([&] { return ClipboardText() == text; }, 3000)) << ClipboardText();
    EXPECT_TRUE(IsWindow(open.box)) << "the keys leave the box open";
    PressButton(open.box, "OK");
    EXPECT_EQ(open.Finish(), 1u);
}
