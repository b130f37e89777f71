/* The command history survives a restart of the host, with the passwords
 * given to commands masked in its file. */
#include <gtest/gtest.h>
#include "hostrun.h"

using namespace korvtest;

/* The history file's lines, newest first. */
static std::vector<std::string> FileLines()
{
    std::vector<std::string> lines;
    std::string text = ReadFileText(HistoryPath());
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

TEST(HostHistoryFile, ArrowKeysBringBackTheLastSessionsLines)
{
    HostRun host;
    ASSERT_TRUE(host.Start(""));
    for (const char *line : { "quiet 1", "dir a", "quiet 2" })
        host.Enter(line);
    ASSERT_TRUE(host.Close());
    EXPECT_EQ(FileLines(), std::vector<std::string>({ "quiet 2", "dir a", "quiet 1" }));

    ASSERT_TRUE(host.Start(""));
    EXPECT_EQ(WaitForMsgBox(0, 0), nullptr);
    ASSERT_TRUE(host.Show());
    HWND edit = FindWindowExA(host.Combo(), NULL, "Edit", NULL);
    EXPECT_EQ(WindowText(edit), "quiet 2") << "the last command stands in the box, as after it ran";
    for (const auto &press : std::vector<std::pair<UINT, std::string>>{
             { VK_UP, "dir a" }, { VK_UP, "quiet 1" }, { VK_DOWN, "dir a" },
             { VK_DOWN, "quiet 2" }, { VK_DOWN, "" }, { VK_UP, "quiet 2" } }) {
        PressKey(host.window, press.first);
        EXPECT_TRUE(WaitUntil([&] { return WindowText(edit) == press.second; })) << WindowText(edit);
    }
    EXPECT_EQ(host.History(), std::vector<std::string>({ "quiet 2", "dir a", "quiet 1" }));

    /* The 64 newest of a long session come back, and no more. */
    for (int i = 1; i <= 70; i++)
        host.Enter("quiet n" + std::to_string(i));
    ASSERT_TRUE(host.Close());
    ASSERT_TRUE(host.Start(""));
    std::vector<std::string> history = host.History();
    ASSERT_EQ(history.size(), 64u);
    EXPECT_EQ(history.front(), "quiet n70");
    EXPECT_EQ(history.back(), "quiet n7");

    /* The open list shows ten lines at least. */
    ASSERT_TRUE(host.Show());
    SendMessageA(host.Combo(), CB_SHOWDROPDOWN, TRUE, 0);
    HWND list = WaitForWindow("ComboLBox", nullptr, host.thread);
    ASSERT_NE(list, nullptr);
    RECT r;
    GetClientRect(list, &r);
    LRESULT item = SendMessageA(list, LB_GETITEMHEIGHT, 0, 0);
    ASSERT_GT(item, 0);
    EXPECT_GE((r.bottom - r.top) / item, 10) << "lines shown";
    SendMessageA(host.Combo(), CB_SHOWDROPDOWN, FALSE, 0);
}

/* Closing the host while one of its own boxes is open: the window is
 * still served, the history keeps its lines and the process ends. */
struct OpenBoxCase {
    const char *name;
    const char *line;
    const char *caption;            /* of the box the line opens; null: a message box */
};

static void PrintTo(const OpenBoxCase &c, std::ostream *os) { *os << c.name; }

class HostHistoryOpenBox : public testing::TestWithParam<OpenBoxCase> {};

TEST_P(HostHistoryOpenBox, CloseKeepsTheLinesAndEndsTheHost)
{
    const OpenBoxCase &c = GetParam();
    HostRun host;
    ASSERT_TRUE(host.Start("[Extensions]\nExtensions=korvcalc.dll\n"));
    host.Enter("quiet 1");
    host.Enter("dir a");
    host.Enter(c.line);
    HWND box = c.caption ? WaitForWindow(nullptr, c.caption) : WaitForMsgBox();
    ASSERT_NE(box, nullptr);
    ShowWindow(host.window, SW_HIDE);
    EXPECT_TRUE(host.Show()) << "the hot key's request is served while the box is open";

    ASSERT_TRUE(host.Close()) << "the host ends while its box is open";
    EXPECT_EQ(FileLines(), std::vector<std::string>({ c.line, "dir a", "quiet 1" }));
}

INSTANTIATE_TEST_SUITE_P(Table, HostHistoryOpenBox, testing::Values(
    OpenBoxCase{ "LibrariesBox", "libs", "Korvex Libraries" },
    OpenBoxCase{ "LoadMessage", "load korvgrep.dll", nullptr }),
    [](const testing::TestParamInfo<OpenBoxCase> &info) { return std::string(info.param.name); });

struct MaskCase {
    const char *name;
    std::string typed;
    std::string kept;               /* the line in the file */
};

static void PrintTo(const MaskCase &c, std::ostream *os) { *os << c.name; }

class HostHistoryMask : public testing::TestWithParam<MaskCase> {};

/* The command gets the password as typed; only the file has it masked. */
TEST_P(HostHistoryMask, PasswordIsMaskedInTheFile)
{
    const MaskCase &c = GetParam();
    HostRun host;
    ASSERT_TRUE(host.Start("[Abbreviations]\nfg=ftpget -pgate\nug=urlget http://here/a.txt\n"));
    host.Enter(c.typed);
    ASSERT_TRUE(host.WaitLog(" [" + c.typed.substr(c.typed.find(' ') + 1) + "]")) << host.Log();
    EXPECT_EQ(FileLines(), std::vector<std::string>({ c.kept }));
    if (c.kept != c.typed) {
        std::string text = ReadFileText(HistoryPath());
        EXPECT_EQ(text.find("s3cret"), std::string::npos) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HostHistoryMask, testing::Values(
    MaskCase{ "Urlget", "urlget http://here/a.txt out.txt me s3cret",
              "urlget http://here/a.txt out.txt me *****" },
    MaskCase{ "UrlgetSwitchesAndQuotes", "urlget -a -phere:8080 http://here/a.txt . me \"s3cret word\"",
              "urlget -a -phere:8080 http://here/a.txt . me \"*****\"" },
    MaskCase{ "UrlgetWithoutPassword", "urlget http://here/a.txt out.txt",
              "urlget http://here/a.txt out.txt" },
    MaskCase{ "Ftpget", "FTPGET here me s3cret remote.txt", "FTPGET here me ***** remote.txt" },
    MaskCase{ "FtpgetAnonymous", "ftpget here . . remote.txt", "ftpget here . . remote.txt" },
    MaskCase{ "Odbc", "odbc books \"select * from t\" me s3cret", "odbc books \"select * from t\" me *****" },
    MaskCase{ "Netconnect", "netconnect z: \\\\here\\share me s3cret", "netconnect z: \\\\here\\share me *****" },
    MaskCase{ "AbbreviationWithSwitch", "fg here me s3cret remote.txt", "fg here me ***** remote.txt" },
    MaskCase{ "AbbreviationWithOperand", "ug out.txt me s3cret", "ug out.txt me *****" },
    MaskCase{ "UserInformationOfAUrl", "urlget http://me:s3cret@here/a.txt out.txt",
              "urlget http://*****@here/a.txt out.txt" }),
    [](const testing::TestParamInfo<MaskCase> &info) { return std::string(info.param.name); });

/* A line brought back from the file, with its password masked, is not
 * run: the mask would go to the server as the password. */
TEST(HostHistoryFile, RecalledLineWithTheMaskIsRefusedAndKept)
{
    HostRun host;
    ASSERT_TRUE(WriteFileText(HistoryPath(), "urlget http://here/a.txt out.txt me *****\r\n"));
    ASSERT_TRUE(host.Start(""));
    ASSERT_TRUE(host.Show());
    HWND edit = FindWindowExA(host.Combo(), NULL, "Edit", NULL);
    ASSERT_EQ(WindowText(edit), "urlget http://here/a.txt out.txt me *****");
    PressKey(host.window, VK_RETURN);
    EXPECT_EQ(host.AnswerMessage().text, "The password of this line was not kept in the history (it "
                                         "shows as *****).  Type the password in its place.");
    EXPECT_EQ(host.Log().find("Secret"), std::string::npos) << host.Log();
    EXPECT_TRUE(host.Visible()) << "the line stays in the box to be mended";
    EXPECT_EQ(WindowText(edit), "urlget http://here/a.txt out.txt me *****");
}

struct DamagedCase {
    const char *name;
    std::string text;
};

static void PrintTo(const DamagedCase &c, std::ostream *os) { *os << c.name; }

class HostHistoryDamaged : public testing::TestWithParam<DamagedCase> {};

TEST_P(HostHistoryDamaged, IsIgnoredWithOneMessageAndReplaced)
{
    HostRun host;
    ASSERT_TRUE(WriteFileText(HistoryPath(), GetParam().text));
    ASSERT_TRUE(host.Start(""));
    EXPECT_EQ(host.AnswerMessage().text,
              "The command history in " + HistoryPath() + " is damaged and has not been read.");
    EXPECT_EQ(WaitForMsgBox(0, 0), nullptr) << "one message";
    EXPECT_TRUE(host.History().empty());
    host.Enter("dir after");
    EXPECT_TRUE(host.WaitLog("Dir 2 [after]"));
    EXPECT_EQ(FileLines(), std::vector<std::string>({ "dir after" }));
}

static std::string Lines(int count, size_t length)
{
    std::string text;
    for (int i = 0; i < count; i++)
        text += std::string(length, 'q') + "\r\n";
    return text;
}

INSTANTIATE_TEST_SUITE_P(Table, HostHistoryDamaged, testing::Values(
    DamagedCase{ "SixtyFiveLines", Lines(65, 5) },
    DamagedCase{ "LineLongerThanTheBox", "dir a\r\n" + std::string(512, 'x') + "\r\n" },
    DamagedCase{ "EmptyLine", "dir a\r\n\r\ndir b\r\n" },
    DamagedCase{ "BinaryData", "dir a\r\n" + std::string(1, '\0') + "\x01\xff\r\n" },
    DamagedCase{ "LargerThanAnyHistory", Lines(64, 511) + "x" }),
    [](const testing::TestParamInfo<DamagedCase> &info) { return std::string(info.param.name); });
