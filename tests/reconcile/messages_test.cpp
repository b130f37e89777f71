/*
 * Runs each row of a table of command lines that end in a single message box, and checks the box's
 * caption, text and icon and the command's exit code. Each row's templates are filled with the
 * path of a new folder, which is also made the current directory, so relative names in a row
 * resolve there. No display box may be left once the command has ended.
 */
#include <gtest/gtest.h>
#include "rectest.h"

using namespace korvtest;
using namespace rectest;

struct ReconcileMessageCase {
    const char *typed;          /* %s: a fresh folder holding the directory "src" and the file "f.txt" */
    const char *text;           /* %s: the same folder */
    // 0 for the -? usage text, 1 for the refusals.
    DWORD exit;
};

// Googletest finds this by argument lookup and prints the typed line for a failing row instead of
// the struct's raw bytes.
static void PrintTo(const ReconcileMessageCase &c, std::ostream *os)
{
    *os << c.typed;
}

static std::string Fill(const char *format, const std::string &dir)
{
    std::string out = format;
    // Each search restarts at the beginning, so dir itself must not contain "%s" or the loop would
    // not end. With dir C:\x, "%s\missing" becomes "C:\x\missing".
    for (size_t at; (at = out.find("%s")) != std::string::npos;)
        out.replace(at, 2, dir);
    return out;
}

class ReconcileMessages : public testing::TestWithParam<ReconcileMessageCase> {};

/* Refusals come before any window opens: one box under the library's
 * caption, and nothing on disk changes. */
TEST_P(ReconcileMessages, ShowsTheTextAndReturns)
{
    const ReconcileMessageCase &c = GetParam();
    WriteSettings("");
    std::string dir = FreshDir("rec_messages");
    MakeDir(Path(dir, "src"));
    MakeFile(Path(dir, "f.txt"), 3);
    // Must precede the command: "missing" is typed without a path, yet the expected text names it
    // in full under dir.
    SetCurrentDirectoryA(dir.c_str());
    Reconcile command(Fill(c.typed, dir));
    ASSERT_NE(command.thread.handle, nullptr) << c.typed;
    MsgBoxInfo info = command.Message();
    EXPECT_EQ(info.caption, "Korvex Reconcile");
    EXPECT_EQ(info.text, Fill(c.text, dir));
    EXPECT_EQ(info.icon, "warning");
    EXPECT_EQ(command.Exit(), c.exit);
    EXPECT_EQ(WaitForWindow("DisplayBoxWClass", NULL, command.thread.id, 0), nullptr);
}

// The row's index makes the test name, since googletest allows only letters, digits and
// underscores there; inserting a row renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Table, ReconcileMessages, testing::Values(
    ReconcileMessageCase{ "reconcile -? -u src", "reconcile [-d -e -q -r -t -u -x] <source directory> <destination directory>\r\n"
                                        " - update destination directory so that its contents match the source.", 0 },
    ReconcileMessageCase{ "reconcile -u -z src src", "Command RECONCILE: Unknown flag Z.", 1 },
    ReconcileMessageCase{ "reconcile -q -u -r src src", "Command RECONCILE: The -q and -r flags are mutually exclusive.", 1 },
    ReconcileMessageCase{ "reconcile src src", "Command RECONCILE: No action was requested.", 1 },
    ReconcileMessageCase{ "reconcile -e -f src src", "Command RECONCILE: No action was requested.", 1 },
    ReconcileMessageCase{ "reconcile -u", "Command RECONCILE: Not enough arguments were given.", 1 },
    ReconcileMessageCase{ "reconcile -u src\\", "Command RECONCILE: Not enough arguments were given.", 1 },
    ReconcileMessageCase{ "reconcile -u missing src", "Command RECONCILE: Cannot find the directory %s\\missing.", 1 },
    ReconcileMessageCase{ "reconcile -u src missing\\", "Command RECONCILE: Cannot find the directory %s\\missing.", 1 },
    ReconcileMessageCase{ "reconcile -x f.txt src", "Command RECONCILE: %s\\f.txt is not a directory.", 1 },
    ReconcileMessageCase{ "reconcile -x src %s\\f.txt", "Command RECONCILE: %s\\f.txt is not a directory.", 1 }),
    [](const testing::TestParamInfo<ReconcileMessageCase> &info) { return "Case" + std::to_string(info.index); });
