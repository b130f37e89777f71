#include <gtest/gtest.h>
#include "odbctest.h"

using namespace korvtest;
using namespace odbctest;

static const std::string kPassword = "Tiger-Secret-42";

struct OdbcMessageCase {
    std::string typed;          /* after "odbc " */
    const char *caption;
    std::string text;
    DWORD exit;
};

static void PrintTo(const OdbcMessageCase &c, std::ostream *os)
{
    *os << c.typed;
}

class OdbcMessages : public testing::TestWithParam<OdbcMessageCase> {};

/* Refusals come before the display box opens: one message box, and the
 * password typed is never in it.  The argument checks are the utility
 * library's, under its caption. */
TEST_P(OdbcMessages, ShowTheTextAndReturn)
{
    const OdbcMessageCase &c = GetParam();
    WriteSettings("");
    Odbc command("odbc " + c.typed);
    ASSERT_NE(command.thread.handle, nullptr) << c.typed;
    MsgBoxInfo info = command.Message();
    EXPECT_EQ(info.caption, c.caption);
    EXPECT_EQ(info.text, c.text);
    EXPECT_EQ(info.icon, "warning");
    EXPECT_EQ(info.text.find(kPassword.substr(0, 6)), std::string::npos);
    EXPECT_EQ(command.Exit(), c.exit);
    EXPECT_EQ(WaitForWindow("DisplayBoxWClass", NULL, command.thread.id, 0), nullptr);
}

static const std::string k64(64, 'x');

INSTANTIATE_TEST_SUITE_P(Table, OdbcMessages, testing::Values(
    OdbcMessageCase{ "-?", "Korvex ODBC", "odbc <DSN> <query> [<user id> <password>]", 0 },
    OdbcMessageCase{ "-? KorvexTypes \"SELECT 1\"", "Korvex ODBC", "odbc <DSN> <query> [<user id> <password>]", 0 },
    OdbcMessageCase{ "-z KorvexTypes \"SELECT 1\"", "Korvex ODBC", "Command ODBC: Unknown flag Z.", 1 },
    OdbcMessageCase{ "KorvexTypes", "Korvex", "Command ODBC requires from 2 to 4 arguments.", 1 },
    OdbcMessageCase{ "a b c d e", "Korvex", "Command ODBC requires from 2 to 4 arguments.", 1 },
    OdbcMessageCase{ "\"\" \"SELECT 1\"", "Korvex", "Command ODBC: argument 1 may not be a null string.", 1 },
    OdbcMessageCase{ "KorvexTypes \"\"", "Korvex", "Command ODBC: argument 2 may not be a null string.", 1 },
    OdbcMessageCase{ k64 + " \"SELECT 1\"", "Korvex ODBC",
                 "Command ODBC: The data source name is longer than 63 characters.", 1 },
    OdbcMessageCase{ "KorvexTypes \"SELECT 1\" " + k64 + " " + kPassword, "Korvex ODBC",
                 "Command ODBC: The user id is longer than 63 characters.", 1 },
    OdbcMessageCase{ "KorvexTypes \"SELECT 1\" scott " + kPassword + k64, "Korvex ODBC",
                 "Command ODBC: The password is longer than 63 characters.", 1 }),
    [](const testing::TestParamInfo<OdbcMessageCase> &info) { return "Case" + std::to_string(info.index); });

/* The password goes to the driver only: neither the listing, its title nor
 * any message shows it, whether the connection or the statement fails. */
TEST(OdbcPassword, IsNeverShownWhenTheConnectionOrTheStatementFails)
{
    WriteSettings("");
    for (const std::string &dsn : { std::string("NoSuchSource"), Source() }) {
        Odbc run("odbc " + dsn + " \"SELECT * FROM missing_table\" scott " + kPassword);
        HWND box = run.WaitBox("ODBC");
        ASSERT_NE(box, nullptr) << dsn;
        std::string text = DisplayBoxText(box);
        EXPECT_NE(text.find("Failed to execute query."), std::string::npos) << text;
        EXPECT_EQ(text.find(kPassword), std::string::npos) << text;
        EXPECT_EQ(WindowText(box), "ODBC");
        EXPECT_EQ(WaitForMsgBox(run.thread.id, 0), nullptr);
        PressButton(box, "OK");
        EXPECT_EQ(run.Exit(), 2u) << dsn;
    }
}

/* With three operands the third is not a login: it is neither checked nor
 * used, and the statement runs. */
TEST(OdbcPassword, AUserIdWithoutAPasswordIsIgnored)
{
    WriteSettings("");
    const std::string sql = "SELECT n FROM types WHERE n = 1";
    Odbc run("odbc " + Source() + " \"" + sql + "\" " + std::string(80, 'u'));
    EXPECT_EQ(run.Listing(), Heading(Source(), sql) + Row({ "n" }, { 10 }) + Row({ "1" }, { 10 }));
    EXPECT_EQ(run.Exit(), 0u);
}
