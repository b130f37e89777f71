#include <gtest/gtest.h>
#include "histfile.h"

struct HistoryMaskCase {
    const char *typed;
    const char *expansion;
    const char *kept;
};

class HistoryMaskTable : public testing::TestWithParam<HistoryMaskCase> {};

TEST_P(HistoryMaskTable, MasksThePasswordOperandOnly)
{
    const HistoryMaskCase &c = GetParam();
    EXPECT_EQ(History_Mask(c.typed, c.expansion), c.kept);
}

INSTANTIATE_TEST_SUITE_P(Cases, HistoryMaskTable, testing::Values(
    HistoryMaskCase{ "urlget http://h/x o.txt me pw", "urlget", "urlget http://h/x o.txt me *****" },
    HistoryMaskCase{ "  urlget   http://h/x  o.txt  me  pw  ", "urlget", "  urlget   http://h/x  o.txt  me  *****  " },
    HistoryMaskCase{ "urlget -a -pp:1 http://h/x . me 'p w'", "urlget", "urlget -a -pp:1 http://h/x . me '*****'" },
    HistoryMaskCase{ "urlget -- http://h/x o.txt me pw", "urlget", "urlget -- http://h/x o.txt me *****" },
    HistoryMaskCase{ "urlget http://h/x o.txt me", "urlget", "urlget http://h/x o.txt me" },
    HistoryMaskCase{ "urlget http://h/x o.txt me \"\"", "urlget", "urlget http://h/x o.txt me \"\"" },
    HistoryMaskCase{ "urlget http://h/x o.txt me \"pw", "urlget", "urlget http://h/x o.txt me \"*****" },
    HistoryMaskCase{ "ftpget h me pw in.txt", "ftpget", "ftpget h me ***** in.txt" },
    HistoryMaskCase{ "ftpget h . . in.txt", "ftpget", "ftpget h . . in.txt" },
    HistoryMaskCase{ "Odbc dsn \"select 1\" me pw", "Odbc", "Odbc dsn \"select 1\" me *****" },
    HistoryMaskCase{ "netconnect z: \\\\s\\x me pw", "netconnect", "netconnect z: \\\\s\\x me *****" },
    HistoryMaskCase{ "copy a b c d", "copy", "copy a b c d" },
    /* A lone "-" is urlget's first operand: with five the line is refused,
     * and everything from the password's place on is kept out. */
    HistoryMaskCase{ "urlget - http://h/x . alice secret", "urlget", "urlget - http://h/x . ***** *****" },
    HistoryMaskCase{ "urlget http://h/x o.txt me pw extra", "urlget", "urlget http://h/x o.txt me ***** *****" },
    /* ftpget takes every leading "-" word as a switch. */
    HistoryMaskCase{ "ftpget -pgate - h me pw in.txt", "ftpget", "ftpget -pgate - h me ***** in.txt" },
    /* odbc and netconnect read one switch at most. */
    HistoryMaskCase{ "odbc -a -b dsn sql pw", "odbc", "odbc -a -b dsn sql *****" },
    /* The user information of a URL, in any command's line. */
    HistoryMaskCase{ "urlget http://alice:secret@h/x o.txt", "urlget", "urlget http://*****@h/x o.txt" },
    HistoryMaskCase{ "notepad ftp://a:b@c@h", "notepad", "notepad ftp://*****@h" },
    HistoryMaskCase{ "start http://h/a@b", "start", "start http://h/a@b" },
    HistoryMaskCase{ "urlget \"http://u:p@h/\" o me pw", "urlget", "urlget \"http://*****@h/\" o me *****" },
    /* Through an abbreviation: the operands it holds count. */
    HistoryMaskCase{ "fg h me pw in.txt", "ftpget -pgate", "fg h me ***** in.txt" },
    HistoryMaskCase{ "ug o.txt me pw", "urlget http://h/x", "ug o.txt me *****" },
    HistoryMaskCase{ "me pw", "ftpget h me secret", "me pw" },
    HistoryMaskCase{ "", "", "" }));

TEST(HistoryFile, FormatsAndParsesBack)
{
    std::vector<std::string> lines = { "dir a", "   ", "copy \"a b\" c\td", std::string(511, 'x') };
    std::string text = History_Format(lines);
    EXPECT_EQ(text.substr(0, 9), "dir a\r\n  ");
    std::vector<std::string> back;
    ASSERT_EQ(History_Parse(text.data(), text.size(), &back), 1);
    EXPECT_EQ(back, lines);

    /* Line feeds alone and a last line without its end are read too. */
    ASSERT_EQ(History_Parse("a\nb", 3, &back), 1);
    EXPECT_EQ(back, std::vector<std::string>({ "a", "b" }));
    ASSERT_EQ(History_Parse("", 0, &back), 1);
    EXPECT_TRUE(back.empty());

    /* A line that cannot be one line is left out of the file. */
    EXPECT_EQ(History_Format({ "a", "", "b\r\nc", "d" }), "a\r\nd\r\n");

    /* So is one that its masks have made longer than the reader takes:
     * urlget with many one-letter words past its password. */
    std::string typed = "urlget http://h/x o.txt me";
    while (typed.size() < 505)
        typed += " p";
    std::string masked = History_Mask(typed.c_str(), "urlget");
    ASSERT_GT(masked.size(), 511u);
    text = History_Format({ "dir a", masked, "dir b" });
    ASSERT_EQ(History_Parse(text.data(), text.size(), &back), 1) << "the other lines are kept";
    EXPECT_EQ(back, std::vector<std::string>({ "dir a", "dir b" }));
}

TEST(HistoryFile, RefusesWhatNoHistoryHolds)
{
    std::vector<std::string> lines;
    std::string full;
    for (int i = 0; i < 64; i++)
        full += std::string(511, 'q') + "\r\n";
    EXPECT_EQ(History_Parse(full.data(), full.size(), &lines), 1);
    EXPECT_EQ(lines.size(), 64u);

    const std::string damaged[] = {
        full + "x",                                   /* longer than any history */
        [] { std::string t; for (int i = 0; i < 65; i++) t += "a\r\n"; return t; }(),
        std::string(512, 'x') + "\r\n",
        "a\r\n\r\nb\r\n",
        std::string("a\r\n") + '\0' + "b\r\n",
        "a\rb\r\n",
    };
    for (size_t i = 0; i < sizeof damaged / sizeof damaged[0]; i++)
        EXPECT_EQ(History_Parse(damaged[i].data(), damaged[i].size(), &lines), 0) << i;
}

TEST(HistoryFile, ALineThatWouldSendTheMaskIsKnown)
{
    const struct { const char *typed, *expansion; int holds; } cases[] = {
        { "urlget http://h/x o.txt me *****", "urlget", 1 },
        { "urlget http://*****@h/x o.txt", "urlget", 1 },
        { "ftpget h me ***** in.txt", "ftpget", 1 },
        { "urlget http://h/x o.txt me pw", "urlget", 0 },
        { "copy ***** b", "copy", 0 },
        { "ug *****", "urlget http://h/x o.txt me", 1 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(History_HoldsMask(c.typed, c.expansion), c.holds) << c.typed;
}
