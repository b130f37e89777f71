/*
 * Tests the cancel box, the confirm box and UtilsYield with real windows. A cancel box whose flag
 * is watched belongs to the test's own thread, so a press or signal is followed by YieldUntil,
 * which keeps calling UtilsYield there until the flag changes. The confirm box holds its caller
 * until it is answered, so a second thread asks while the test thread finds the box and answers
 * it. The failure tests pass an owner handle that is no window. The yield test counts messages
 * with a window procedure of its own.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "helpers.h"
#include "korvutil.h"

using namespace korvtest;

// Reads control 399, which holds the message text. Text beyond 1023 characters would be cut off by
// the buffer.
static std::string TextOf(HWND box)
{
    char text[1024];
    GetDlgItemTextA(box, 399, text, sizeof text);
    return text;
}

/* Calls UtilsYield on the box until the condition holds or the time-out
 * passes; the messages are taken by UtilsYield only. */
static bool YieldUntil(HWND box, const std::function<bool()> &condition, DWORD timeout = kTimeout)
{
    // The condition is tested before the time, so one that already holds succeeds without a yield.
    // The unsigned subtraction gives the right elapsed time even when the tick count wraps round
    // to zero.
    DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start >= timeout)
            return false;
        UtilsYield(box);
    }
    return true;
}

TEST(CancelBox, ShowsTitleTextIconAndCancel)
{
    // Preset so that the check below shows a value written by the box, not one left from here.
    int flag = 5;
    HWND box = UtilsCancelBox(NULL, "Directory", "Searching\r\nC:\\", &flag);
    ASSERT_NE(box, (HWND)NULL);
    EXPECT_EQ(flag, CANCEL_RUNNING) << "the box clears the flag";
    EXPECT_EQ(WindowText(box), "Directory");
    EXPECT_EQ(TextOf(box), "Searching\r\nC:\\");
    EXPECT_EQ(ButtonLabels(box), std::vector<std::string>({ "Cancel" }));
    EXPECT_EQ(GetDlgCtrlID(FindChild(box, "Button", "Cancel")), IDCANCEL);
    // DM_GETDEFID puts the button's ID in the low word and a marker in the high word, so the whole
    // result would not equal IDCANCEL.
    EXPECT_EQ(LOWORD(SendMessageA(box, DM_GETDEFID, 0, 0)), IDCANCEL);
    EXPECT_EQ((HFONT)SendDlgItemMessageA(box, 399, WM_GETFONT, 0, 0), (HFONT)GetStockObject(ANSI_VAR_FONT));
    HWND icon = NULL;
    // The class name alone does not tell an icon from a text label, as both can be Static
    // controls; the type bits of the style do.
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (ClassName(child) == "Static" && (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            icon = child;
    ASSERT_NE(icon, (HWND)NULL);
    EXPECT_NE(SendMessageA(icon, STM_GETICON, 0, 0), 0) << "the program icon is shown";
    LONG style = GetWindowLongA(box, GWL_STYLE);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_FALSE(style & WS_SYSMENU) << "no system menu, no Close button";
    EXPECT_EQ(GetForegroundWindow(), box);

    EXPECT_EQ(UtilsCancelBoxText(box, "Copying a\r\nto b"), 1);
    EXPECT_EQ(TextOf(box), "Copying a\r\nto b");
    Screenshot("cancel_box", box);
    EXPECT_EQ(UtilsCancelBoxDestroy(box), 1);
    EXPECT_FALSE(IsWindow(box));
}

TEST(CancelBox, CancelActsOnlyWhenTheCommandYieldsAndLeavesTheBox)
{
    int flag = -1;
    HWND box = UtilsCancelBox(NULL, "Copy", "", &flag);
    ASSERT_NE(box, (HWND)NULL);
    ASSERT_TRUE(PressButton(box, "Cancel"));
    // The box belongs to this thread, so the press stays queued until this thread takes its
    // messages.
    EXPECT_EQ(flag, CANCEL_RUNNING) << "nothing happens before the command yields";
    EXPECT_TRUE(YieldUntil(box, [&] { return flag != CANCEL_RUNNING; }));
    EXPECT_EQ(flag, CANCEL_BY_USER);
    // Cancelling only sets the flag. The box stays until the command that made it calls
    // UtilsCancelBoxDestroy.
    EXPECT_TRUE(IsWindowVisible(box));
    UtilsCancelBoxDestroy(box);
}

TEST(CancelBox, SignalFromAnotherThreadEndsTheLoopWithItsValue)
{
    int flag = -1;
    HWND box = UtilsCancelBox(NULL, "Fetch", "", &flag);
    ASSERT_NE(box, (HWND)NULL);
    int signalled = -1;
    Thread worker = StartThread([&] {
        signalled = UtilsCancelBoxSignal(box, CANCEL_STOPPED);
        return 0;
    });
    EXPECT_TRUE(YieldUntil(box, [&] { return flag != CANCEL_RUNNING; }));
    EXPECT_EQ(flag, CANCEL_STOPPED);
    // The worker writes signalled through a reference, so it is read only after the thread has
    // ended.
    ASSERT_TRUE(Join(worker));
    EXPECT_EQ(signalled, 1);
    /* The posted command reaches the box as well and stores the same value. */
    DWORD start = GetTickCount();
    // The condition is the clock alone: it keeps the messages moving for just over 150
    // milliseconds, so that a late command with a different value would show in the flag.
    YieldUntil(box, [&] { return GetTickCount() - start > 150; });
    EXPECT_EQ(flag, CANCEL_STOPPED);
    UtilsCancelBoxDestroy(box);

    // With no flag there is nowhere to store the value, and the signal must report that with 0.
    HWND plain = UtilsCancelBox(NULL, "Fetch", "", NULL);
    ASSERT_NE(plain, (HWND)NULL);
    EXPECT_EQ(UtilsCancelBoxSignal(plain, CANCEL_STOPPED), 0) << "a box without a flag";
    UtilsCancelBoxDestroy(plain);
}

TEST(CancelBox, CreationFailureIsReported)
{
    int result = -1;
    // Starts as a non-null handle, so that the NULL found below must come from the failed call.
    HWND box = (HWND)1;
    MsgBoxInfo info = MessageOf([&] {
        int flag = 0;
        box = UtilsCancelBox((HWND)(ULONG_PTR)0x7ff0, "Copy", "", &flag);    /* no such owner */
        return 0;
    }, &result);
    EXPECT_EQ(box, (HWND)NULL);
    EXPECT_EQ(info.caption, "Korvex");
    EXPECT_EQ(info.text, "A system error has occurred: Cannot create the Cancel dialog box.");
}

// One way to answer the box and the value UtilsConfirmBox must return for it. The key is used only
// when button is null, so rows with a button leave it 0.
struct ConfirmCase {
    const char *name;
    const char *button;     /* null: press the key */
    UINT key;
    int result;
};

// GoogleTest finds this overload by the argument's type and prints the row's name in a failure,
// instead of the bytes of the struct.
static void PrintTo(const ConfirmCase &c, std::ostream *os)
{
    *os << c.name;
}

class ConfirmBox : public testing::TestWithParam<ConfirmCase> {};

TEST_P(ConfirmBox, AnswersWithTheButtonPressed)
{
    const ConfirmCase &c = GetParam();
    int result = 0;
    // UtilsConfirmBox returns only after an answer, so it needs a thread other than the one that
    // presses the button.
    Thread asker = StartThread([&] {
        result = UtilsConfirmBox(NULL, "Delete", "Delete\r\nC:\\TEMP\\A.TXT");
        return 0;
    });
    HWND box = WaitForWindow(NULL, "Delete", asker.id);
    ASSERT_NE(box, (HWND)NULL);
    EXPECT_EQ(TextOf(box), "Delete\r\nC:\\TEMP\\A.TXT");
    EXPECT_EQ(ButtonLabels(box), std::vector<std::string>({ "&Yes", "Yes to &All", "&No", "Cancel" }));
    EXPECT_EQ(LOWORD(SendMessageA(box, DM_GETDEFID, 0, 0)), IDYES);
    EXPECT_FALSE(GetWindowLongA(box, GWL_STYLE) & WS_SYSMENU);
    EXPECT_EQ(GetForegroundWindow(), box);
    if (c.button)
        ASSERT_TRUE(PressButton(box, c.button));
    else
        PressKey(box, c.key);
    // Wait for the thread before reading result, which it writes just before it ends.
    ASSERT_TRUE(Join(asker));
    EXPECT_EQ(result, c.result);
    EXPECT_FALSE(IsWindow(box));
}

// The names become the ends of the test names, so they must be unique and hold only letters,
// digits and underscores. The last two rows show that Esc counts as Cancel and that Enter takes
// the default button, Yes.
INSTANTIATE_TEST_SUITE_P(Table, ConfirmBox, testing::Values(
    ConfirmCase{ "Yes", "&Yes", 0, IDYES },
    ConfirmCase{ "YesToAll", "Yes to &All", 0, CONFIRM_YES_TO_ALL },
    ConfirmCase{ "No", "&No", 0, IDNO },
    ConfirmCase{ "Cancel", "Cancel", 0, IDCANCEL },
    ConfirmCase{ "Esc", nullptr, VK_ESCAPE, IDCANCEL },
    ConfirmCase{ "Enter", nullptr, VK_RETURN, IDYES }),
    [](const testing::TestParamInfo<ConfirmCase> &info) { return std::string(info.param.name); });

TEST(ConfirmBoxFailure, ReturnsMinusOneWhenItCannotBeShown)
{
    // Starts at a value other than -1, so that the failure value has to come from the call.
    int result = 0;
    ASSERT_TRUE(EndsSilently([] { return UtilsConfirmBox((HWND)(ULONG_PTR)0x7ff0, "Copy", "x"); }, &result));
    EXPECT_EQ(result, -1);
}

// Counts each WM_APP in the int whose address is kept in the window's user data; other messages
// get the default handling.
static LRESULT CALLBACK Counter_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_APP) {
        (*(int *)GetWindowLongPtrA(hwnd, GWLP_USERDATA))++;
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

TEST(Yield, TakesAtMostSixteenMessagesAndLooksAtMostEveryFewMilliseconds)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Counter_WndProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "YieldCounter";
    ASSERT_TRUE(RegisterClassA(&wc));
    HWND counter = CreateWindowA("YieldCounter", "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, wc.hInstance, NULL);
    ASSERT_NE(counter, (HWND)NULL);
    int dispatched = 0;
    // Counter_WndProc writes through this address, so it must be set before the first WM_APP is
    // posted.
    SetWindowLongPtrA(counter, GWLP_USERDATA, (LONG_PTR)&dispatched);
    MSG msg;
    // Empties the queue of messages left by earlier work, which would otherwise use up part of the
    // sixteen counted below.
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);

    // Four more than one call may take: the first yield dispatches 16 and leaves 4 for later
    // calls.
    for (int i = 0; i < 20; i++)
        PostMessageA(counter, WM_APP, 0, 0);
    // Read before the first call, so that the time tested below includes that call as well.
    DWORD firstLook = GetTickCount();
    EXPECT_EQ(UtilsYield(NULL), 16);
    EXPECT_EQ(dispatched, 16);

    /* A second call at once does not look at the queue again: a command
     * that yields after every small step pays for a look only every few
     * milliseconds.  On a busy machine the interval may have passed by
     * the time of the second call; then looking again is right. */
    int second = UtilsYield(NULL);
    if (GetTickCount() - firstLook < 20) {
        EXPECT_EQ(second, 0);
        EXPECT_EQ(dispatched, 16);
    }
    // Repeated calls get past the interval and fetch the remaining four, 16 + 4 = 20.
    ASSERT_TRUE(YieldUntil(NULL, [&] { return dispatched == 20; }, 1000));

    /* Past the interval (time itself is what is waited for here), the
     * next call looks and returns at once from an empty queue. */
    DWORD start = GetTickCount();
    while (GetTickCount() - start < 40) {
    }
    start = GetTickCount();
    EXPECT_EQ(UtilsYield(NULL), 0) << "an empty queue";
    EXPECT_LT(GetTickCount() - start, 2000u) << "does not wait for a message";
    DestroyWindow(counter);
}
