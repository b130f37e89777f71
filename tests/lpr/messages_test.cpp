/*
 * Checks the message and about boxes of lpr, lpq and lprm. The message tests run a table of
 * command lines against a closed port and compare caption, text, icon and exit code. The about
 * test works through two boxes with the same caption, telling them apart by window handle, and
 * follows them until the command ends.
 */
#include <gtest/gtest.h>
#include "lprtest.h"

using namespace korvtest;
using namespace apitest;
using namespace lprtest;

// A command line as typed, the box it must bring up, and the exit code that follows: 0 for help, 1
// for an error.
struct LprMessageCase {
    std::string typed;
    const char *caption;
    std::string text;
    DWORD exit;
};

static void PrintTo(const LprMessageCase &c, std::ostream *os)
{
    *os << c.typed;
}

class LprMessages : public testing::TestWithParam<LprMessageCase> {};

/* Switches, argument counts, empty and overlong arguments and job numbers
 * are answered before any connection is made: the server port is closed. */
TEST_P(LprMessages, ShowTheTextAndEndTheCommand)
{
    const LprMessageCase &c = GetParam();
    // With nothing listening, an answer that needed a server could not match the expected text.
    UseServerPort(ClosedPort());
    Lpr command(c.typed);
    ASSERT_NE(command.thread.handle, nullptr) << c.typed;
    MsgBoxInfo info = command.Message();
    EXPECT_EQ(info.caption, c.caption);
    EXPECT_EQ(info.text, c.text);
    EXPECT_EQ(info.icon, "warning");
    // Read after Message() has dealt with the box, since the command waits for that before it
    // ends.
    EXPECT_EQ(command.Exit(), c.exit);
}

// Wrong argument counts and empty arguments come under the caption "Korvex", the rest under
// "Korvex Lpr"; an empty job number counts as an invalid number. The long arguments are one
// character over the limit: 64 for 63, and "C:\" with 253 letters makes 256 for 255. The cases are
// named by index because test names may not contain blanks.
INSTANTIATE_TEST_SUITE_P(Lpr, LprMessages, testing::Values(
    LprMessageCase{ "lpr -? srv q f", "Korvex Lpr", "lpr <server> <queue> <filename>", 0 },
    LprMessageCase{ "lpq -l -?", "Korvex Lpr", "lpq [-l] <server> <queue>", 0 },
    LprMessageCase{ "lprm -?", "Korvex Lpr", "lprm <server> <queue> <job number>", 0 },
    LprMessageCase{ "lpr -l srv q file", "Korvex Lpr", "Command LPR: Unknown flag L.", 1 },
    LprMessageCase{ "lpq -l -x srv q", "Korvex Lpr", "Command LPQ: Unknown flag X.", 1 },
    LprMessageCase{ "LPRM -z srv q 1", "Korvex Lpr", "Command LPRM: Unknown flag Z.", 1 },
    /* lpr and lprm read one switch only: the second is an operand. */
    LprMessageCase{ "lprm -? -x", "Korvex Lpr", "lprm <server> <queue> <job number>", 0 },
    LprMessageCase{ "lpr srv q", "Korvex", "Command LPR requires 3 arguments.", 1 },
    LprMessageCase{ "lpq -l srv", "Korvex", "Command LPQ requires 2 arguments.", 1 },
    LprMessageCase{ "lprm srv q 1 2", "Korvex", "Command LPRM requires 3 arguments.", 1 },
    LprMessageCase{ "lpr srv \"\" f", "Korvex", "Command LPR: argument 2 may not be a null string.", 1 },
    LprMessageCase{ "lpq \"\" q", "Korvex", "Command LPQ: argument 1 may not be a null string.", 1 },
    LprMessageCase{ "lprm srv q abc", "Korvex Lpr", "abc is not a valid number", 1 },
    LprMessageCase{ "lprm srv q +", "Korvex Lpr", "+ is not a valid number", 1 },
    LprMessageCase{ "lprm srv q \"\"", "Korvex Lpr", " is not a valid number", 1 },
    LprMessageCase{ "lpq " + std::string(64, 's') + " q", "Korvex Lpr",
                    "Command LPQ: argument 1 may not be longer than 63 characters.", 1 },
    LprMessageCase{ "lprm srv " + std::string(64, 'q') + " 1", "Korvex Lpr",
                    "Command LPRM: argument 2 may not be longer than 63 characters.", 1 },
    LprMessageCase{ "lpr srv q C:\\" + std::string(253, 'f'), "Korvex Lpr",
                    "Command LPR: argument 3 may not be longer than 255 characters.", 1 }),
    [](const testing::TestParamInfo<LprMessageCase> &info) { return "Case" + std::to_string(info.index); });

// Carries the known about box into the enumeration and the window found back out.
struct AboutSearch {
    HWND about, info;
};

/* The info box: the other visible window of the thread with the caption. */
static BOOL CALLBACK About_FindInfo(HWND window, LPARAM parameter)
{
    AboutSearch *search = (AboutSearch *)parameter;
    if (window != search->about && IsWindowVisible(window) && WindowText(window) == "About Korvex Lpr")
        search->info = window;
    // Returning FALSE ends the enumeration, so it stops at the first match.
    return search->info == NULL;
}

static BOOL CALLBACK About_Count(HWND window, LPARAM parameter)
{
    if (IsWindowVisible(window) && WindowText(window) == "About Korvex Lpr")
        ++*(int *)parameter;
    return TRUE;
}

static HWND About_WaitInfo(DWORD threadId, HWND about)
{
    AboutSearch search = { about, NULL };
    // The second box appears some time after the key or click, so the thread's windows are
    // searched again until it is there or the wait runs out. In that case the result is NULL.
    WaitUntil([&] {
        EnumThreadWindows(threadId, About_FindInfo, (LPARAM)&search);
        return search.info != NULL;
    });
    return search.info;
}

/* -A opens the about box; its "&Info" button, or Esc, opens the info box,
 * which only its OK button closes, and closing it ends both. */
TEST(LprAbout, InfoOrEscOpensTheInfoBoxWhichOnlyOkCloses)
{
    // Goes through all three commands, with the switch in both cases and with operands after it,
    // and uses both ways to the info box.
    const struct {
        const char *typed;
        bool esc;
    } cases[] = { { "lpr -A", false }, { "lpq -a srv q", true }, { "lprm -A", true } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        Lpr command(c.typed);
        HWND about = WaitForWindow("#32770", "About Korvex Lpr", command.thread.id);
        ASSERT_NE(about, nullptr);
        EXPECT_NE(FindChild(about, "Static", "Korvex Lpr v1.4 for NT"), nullptr);
        EXPECT_NE(FindChild(about, "Static", "Berkeley LPR api for Korvex"), nullptr);
        EXPECT_EQ(ButtonLabels(about), std::vector<std::string>({ "OK", "&Info" }));
        // A dialog turns Esc into the command IDCANCEL. As the button carries that id, the key and
        // the click lead to the same place.
        EXPECT_EQ(GetDlgCtrlID(FindChild(about, "Button", "&Info")), IDCANCEL);
        if (c.esc)
            PressKey(about, VK_ESCAPE);
        else
            ASSERT_TRUE(PressButton(about, "&Info"));
        HWND info = About_WaitInfo(command.thread.id, about);
        ASSERT_NE(info, nullptr);
        /* Esc in the info box changes nothing.  A state posted to its OK
         * button behind the key shows when the key has been handled. */
        PressKey(info, VK_ESCAPE);
        HWND ok = FindChild(info, "Button", "OK");
        ASSERT_NE(ok, nullptr);
        // Posted and not sent, because a sent message would overtake the key still waiting in the
        // queue.
        PostMessageA(ok, BM_SETSTATE, TRUE, 0);
        ASSERT_TRUE(WaitUntil([&] { return (SendMessageA(ok, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; }));
        EXPECT_TRUE(IsWindowVisible(info));
        // Two visible windows with the caption mean that the about box stays open behind the info
        // box.
        int open = 0;
        EnumThreadWindows(command.thread.id, About_Count, (LPARAM)&open);
        EXPECT_EQ(open, 2);
        // Takes back the artificial pressed state before the button is pressed for real.
        SendMessageA(ok, BM_SETSTATE, FALSE, 0);
        PressButton(info, "OK");
        EXPECT_EQ(command.Exit(), 0u);
        EXPECT_FALSE(IsWindow(about));
    }
}
