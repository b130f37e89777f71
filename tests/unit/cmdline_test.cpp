#include <gtest/gtest.h>
#include <strings.h>
#include <sstream>
#include "cmdline.h"
#include "cmdline_cases.h"

/* The abbreviation lookup as the profile functions do it: keys without
 * regard to case, the word itself when there is no key. */
static std::string Expand(const std::string &abbreviations, const char *word)
{
    std::istringstream lines(abbreviations);
    std::string line;
    while (std::getline(lines, line)) {
        size_t eq = line.find('=');
        if (strcasecmp(line.substr(0, eq).c_str(), word) == 0)
            return line.substr(eq + 1);
    }
    return word;
}

class CmdlineCut : public testing::TestWithParam<CmdlineCase> {};

TEST_P(CmdlineCut, GivesTheRecord)
{
    const CmdlineCase &c = GetParam();
    CommandRecord record;
    char word[KORV_LINE_SIZE];

    const char *rest = Cmdline_CommandWord(c.typed.c_str(), word, sizeof word);
    if (rest == NULL) {
        EXPECT_TRUE(c.argv.empty());
        EXPECT_EQ(c.message, "");
        return;
    }
    CmdlineResult result = Cmdline_Fill(&record, Expand(c.abbreviations, word).c_str(), rest);
    if (c.argv.empty()) {
        EXPECT_NE(result, CMDLINE_OK);
        EXPECT_EQ(result == CMDLINE_TOO_MANY, c.message == kTooMany);
        return;
    }
    ASSERT_EQ(result, CMDLINE_OK);
    ASSERT_EQ(record.argc, (int)c.argv.size());
    for (int i = 0; i < record.argc; i++)
        EXPECT_EQ(record.argv[i], c.argv[i]) << "argument " << i;
    EXPECT_EQ(record.tail, c.tail);
}

INSTANTIATE_TEST_SUITE_P(Table, CmdlineCut, testing::ValuesIn(CmdlineCases()),
                         [](const testing::TestParamInfo<CmdlineCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(CmdlineWord, LongWordIsCutToTheBuffer)
{
    std::string typed(600, 'a');
    char word[16];
    const char *rest = Cmdline_CommandWord(typed.c_str(), word, sizeof word);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(std::string(word), std::string(15, 'a'));
    EXPECT_EQ(*rest, '\0');
}
