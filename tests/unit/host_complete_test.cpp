#include <gtest/gtest.h>
#include <ctype.h>
#include "complete.h"

struct WordCase {
    const char *line;
    size_t start;
    char quote;
    const char *directory, *prefix;
};

class CompleteWordTable : public testing::TestWithParam<WordCase> {};

TEST_P(CompleteWordTable, FindsTheLastWord)
{
    const WordCase &c = GetParam();
    CompleteWord word;
    ASSERT_EQ(Complete_FindWord(c.line, &word), 1);
    EXPECT_EQ(word.start, c.start);
    EXPECT_EQ(word.quote, c.quote);
    EXPECT_EQ(word.directory, c.directory);
    EXPECT_EQ(word.prefix, c.prefix);
}

INSTANTIATE_TEST_SUITE_P(Cases, CompleteWordTable, testing::Values(
    WordCase{ "dir C:\\tree\\al", 4, '\0', "C:\\tree\\", "al" },
    WordCase{ "notep", 0, '\0', "", "notep" },
    WordCase{ "copy a.txt ", 11, '\0', "", "" },
    WordCase{ "type d:re", 5, '\0', "d:", "re" },
    WordCase{ "type \"C:\\my dir\\fi", 5, '"', "C:\\my dir\\", "fi" },
    WordCase{ "type 'x y", 5, '\'', "", "x y" },
    WordCase{ "type \"C:\\my dir\\\"", 5, '"', "C:\\my dir\\", "" },
    WordCase{ "type \"a b\" ", 11, '\0', "", "" },
    WordCase{ "type \"ab\"cd", 9, '\0', "", "cd" },
    WordCase{ "dir \\", 4, '\0', "\\", "" }));

TEST(CompleteWord, NothingInABlankLine)
{
    CompleteWord word;
    EXPECT_EQ(Complete_FindWord("", &word), 0);
    EXPECT_EQ(Complete_FindWord("   ", &word), 0);
}

TEST(CompletePattern, RefusesAPatternBeyondThePathLimit)
{
    CompleteWord word;
    char pattern[COMPLETE_PATH_SIZE];
    ASSERT_EQ(Complete_FindWord("dir C:\\a\\b", &word), 1);
    ASSERT_EQ(Complete_Pattern(word, pattern, sizeof pattern), 1);
    EXPECT_STREQ(pattern, "C:\\a\\b*");
    std::string line = "dir " + std::string(258, 'x');
    ASSERT_EQ(Complete_FindWord(line.c_str(), &word), 1);
    EXPECT_EQ(Complete_Pattern(word, pattern, sizeof pattern), 1);
    line += "x";
    ASSERT_EQ(Complete_FindWord(line.c_str(), &word), 1);
    EXPECT_EQ(Complete_Pattern(word, pattern, sizeof pattern), 0);
}

struct LineCase {
    const char *line, *name;
    int isDirectory;
    const char *result;
};

class CompleteLineTable : public testing::TestWithParam<LineCase> {};

TEST_P(CompleteLineTable, PutsTheNameIn)
{
    const LineCase &c = GetParam();
    CompleteWord word;
    char out[512];
    ASSERT_EQ(Complete_FindWord(c.line, &word), 1);
    ASSERT_EQ(Complete_Line(c.line, word, c.name, c.isDirectory, out, sizeof out), 1);
    EXPECT_STREQ(out, c.result);
}

INSTANTIATE_TEST_SUITE_P(Cases, CompleteLineTable, testing::Values(
    LineCase{ "dir C:\\tree\\al", "Alpha.txt", 0, "dir C:\\tree\\Alpha.txt" },
    LineCase{ "dir C:\\tree\\su", "sub", 1, "dir C:\\tree\\sub\\" },
    LineCase{ "type C:\\tree\\my", "my file.txt", 0, "type \"C:\\tree\\my file.txt\"" },
    LineCase{ "cd C:\\tree\\my", "my dir", 1, "cd \"C:\\tree\\my dir\\\"" },
    LineCase{ "type 'C:\\tree\\a", "a.txt", 0, "type 'C:\\tree\\a.txt'" },
    LineCase{ "copy x ", "y.txt", 0, "copy x y.txt" },
    LineCase{ "type \"a b\" ", "c d", 0, "type \"a b\" \"c d\"" }));

TEST(CompleteLine, RefusesALineLongerThanTheBox)
{
    std::string line = "dir " + std::string(500, 'x');
    CompleteWord word;
    char out[512];
    ASSERT_EQ(Complete_FindWord(line.c_str(), &word), 1);
    EXPECT_EQ(Complete_Line(line.c_str(), word, (std::string(507, 'x') + "a").c_str(), 0, out, sizeof out), 0);
    EXPECT_EQ(Complete_Line(line.c_str(), word, std::string(507, 'x').c_str(), 0, out, sizeof out), 1);
}

TEST(CompleteMatches, SortsWithoutRegardToCaseAndLeavesOutTheDots)
{
    unsigned char upper[256];
    for (int i = 0; i < 256; i++)
        upper[i] = (unsigned char)toupper(i);
    CompleteMatches matches;
    const char *names[] = { "b.txt", ".", "Alpha", "..", "a", "B", "_x", ".profile" };
    for (const char *name : names)
        matches.Add(name, name[0] == 'B');
    matches.Sort(upper);
    std::vector<std::string> sorted;
    for (size_t i = 0; i < matches.Count(); i++)
        sorted.push_back(std::string(matches.Name(i)) + (matches.IsDirectory(i) ? "\\" : ""));
    EXPECT_EQ(sorted, std::vector<std::string>({ ".profile", "a", "Alpha", "B\\", "b.txt", "_x" }));
}
