/* The command box holds exactly the line that the host reads: 511
 * characters, however the text comes in, and a longer line never runs cut. */
#include <gtest/gtest.h>
#include "hostrun.h"

using namespace korvtest;

// Compared whole with the text of the message box, so a change of one character in the host's
// wording fails the tests that use it.
static const char *kTooLong =
    "The command you have entered is too long: a command line may hold at most 511 characters.";

// The edit control is a child of the combo box and is looked up again at each call, so the host
// must have been started first.
static HWND Edit(HostRun &host)
{
    return FindWindowExA(host.Combo(), NULL, "Edit", NULL);
}

/* "dir " and x's, length characters in all. */
static std::string DirLine(size_t length)
{
    // The length must be at least 4, since a smaller one wraps round in size_t. DirLine(511) is
    // "dir " and 507 x's; DirLine(4) is "dir " alone.
    return "dir " + std::string(length - 4, 'x');
}

static bool SetClipboardText(const std::string &text)
{
    if (!OpenClipboard(NULL))
        return false;
    EmptyClipboard();
    // SetClipboardData wants movable memory, and CF_TEXT ends at a zero byte, hence the one byte
    // more than the text. Once the call succeeds the system owns the block, so it is not freed
    // here.
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    memcpy(GlobalLock(data), text.c_str(), text.size() + 1);
    GlobalUnlock(data);
    bool set = SetClipboardData(CF_TEXT, data) != NULL;
    CloseClipboard();
    return set;
}

TEST(HostLine, TypingStopsAtTheLengthThatRunsWhole)
{
    HostRun host;
    ASSERT_TRUE(host.Start(""));
    ASSERT_TRUE(host.Show());
    // Of the 520 characters typed the last nine must be dropped, which leaves 511.
    TypeText(Edit(host), DirLine(520).c_str());
    EXPECT_EQ(WindowText(Edit(host)), DirLine(511));
    PressKey(host.window, VK_RETURN);
    // The log shows the argument without "dir ": 511 - 4 = 507 x's, so nothing was cut on the way
    // from the box to the command.
    EXPECT_TRUE(host.WaitLog("Dir 2 [" + std::string(507, 'x') + "]")) << host.Log();
}

TEST(HostLine, LongerTextSetByAProgramIsRefusedAndKept)
{
    HostRun host;
    ASSERT_TRUE(host.Start(""));
    ASSERT_TRUE(host.Show());
    // 512 is the first length over the limit; 600 is well past it.
    for (size_t length : { 512, 600 }) {
        // An edit control's text limit holds for typing and pasting but not for WM_SETTEXT, so
        // this puts a line in the box that typing could not.
        SendMessageA(Edit(host), WM_SETTEXT, 0, (LPARAM)DirLine(length).c_str());
        PressKey(host.window, VK_RETURN);
        EXPECT_EQ(host.AnswerMessage().text, kTooLong) << length;
        EXPECT_TRUE(host.Visible()) << "the window stays with the line";
        EXPECT_EQ(WindowText(Edit(host)), DirLine(length));
    }
    EXPECT_EQ(host.Log(), "") << "nothing ran";
    EXPECT_TRUE(host.History().empty());
    EXPECT_TRUE(host.Close());
}

struct PasteCase {
    const char *name;
    std::string before;             /* in the box before the paste */
    std::string pasted;             /* on the clipboard */
    std::string after;              /* in the box after it */
    // When true, the message must appear and the box must keep the text it had before the paste.
    bool refused;
};

static void PrintTo(const PasteCase &c, std::ostream *os) { *os << c.name; }

class HostPaste : public testing::TestWithParam<PasteCase> {};

/* Ctrl+V pressed on the X display, as a user pastes. */
TEST_P(HostPaste, KeepsThePasteWholeOrRefusesIt)
{
    const PasteCase &c = GetParam();
    HostRun host;
    ASSERT_TRUE(host.Start(""));
    ASSERT_TRUE(host.Show());
    ASSERT_TRUE(SetClipboardText(c.pasted));
    // The typed text leaves the caret at its end, so the paste is appended to it.
    TypeText(Edit(host), c.before.c_str());
    ASSERT_TRUE(host.PressXKeys("ctrl+v"));
    if (c.refused) {
        EXPECT_EQ(host.AnswerMessage().text, kTooLong);
    }
    EXPECT_TRUE(WaitUntil([&] { return WindowText(Edit(host)) == c.after; }))
        << WindowText(Edit(host)).size() << " characters in the box";
    // No message may be open now: none for a paste that was taken, and no second one after a
    // refusal was answered.
    EXPECT_EQ(WaitForMsgBox(0, 0), nullptr);
}

// The limit is on the sum: 4 + 507 = 511 fits, 4 + 508 = 512 is refused whole. In the last case
// the 600 characters after the line break do not count, so "dir first" stays and no message comes.
INSTANTIATE_TEST_SUITE_P(Table, HostPaste, testing::Values(
    PasteCase{ "FillsTheBoxExactly", "dir ", std::string(507, 'p'), DirLine(4) + std::string(507, 'p'), false },
    PasteCase{ "OneTooManyIsRefused", "dir ", std::string(508, 'p'), "dir ", true },
    PasteCase{ "LongPasteIntoAnEmptyBox", "", DirLine(600), "", true },
    PasteCase{ "OnlyTheFirstLineCounts", "dir ", "first\r\n" + std::string(600, 's'), "dir first", false }),
    [](const testing::TestParamInfo<PasteCase> &info) { return std::string(info.param.name); });

/* Ctrl+A and Ctrl+C pressed on the X display: the whole line goes to the
 * real clipboard. */
TEST(HostLine, CtrlASelectsTheLineAndCtrlCCopiesIt)
{
    HostRun host;
    ASSERT_TRUE(host.Start(""));
    ASSERT_TRUE(host.Show());
    // A different text goes in first, so that the wait below can end only when the host has really
    // copied its line.
    ASSERT_TRUE(SetClipboardText("nothing yet"));
    TypeText(Edit(host), "dir c:\\some files");
    ASSERT_TRUE(host.PressXKeys("ctrl+a ctrl+c"));
    EXPECT_TRUE(WaitUntil([&] { return ClipboardText() == "dir c:\\some files"; })) << ClipboardText();
    EXPECT_EQ(WindowText(Edit(host)), "dir c:\\some files") << "copying leaves the line";
}
