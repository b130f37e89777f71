/*
 * Runs lpr, lpq and lprm with command lines that end in a message box instead of a request, and
 * checks the box's caption, text and icon and then the exit code. Each row of the table at the end
 * is one test: the typed line goes in, the other three fields are what must come out. The warning
 * icon is common to all rows.
 */
#include <gtest/gtest.h>
#include "lprtest.h"

using namespace korvtest;
using namespace lprtest;

struct LprMessageCase {
    std::string typed;
    // "Korvex" for a wrong argument count or a null string, "Korvex Lpr" for usage, flag, number
    // and length messages.
    const char *caption;
    std::string text;
    // 0 where -? asks for the usage line, 1 for every rejected command line.
    DWORD exit;
};

// GoogleTest finds this by argument type and shows the typed line in a failure.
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
    UseServerPort(ClosedPort());
    Lpr command(c.typed);
    // Stops here when no thread was started, as no box could follow.
    ASSERT_NE(command.thread.handle, nullptr) << c.typed;
    MsgBoxInfo info = command.Message();
    EXPECT_EQ(info.caption, c.caption);
    EXPECT_EQ(info.text, c.text);
    EXPECT_EQ(info.icon, "warning");
    EXPECT_EQ(command.Exit(), c.exit);
}

// The overlong arguments are one character past their limits: 64 letters against 63, and "C:\"
// with 253 letters, 256 in all, against 255. Tests are named by index, Case0 onwards, because the
// typed lines hold spaces and signs that a test name may not contain.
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
