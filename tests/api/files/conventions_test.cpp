#include <gtest/gtest.h>
#include <algorithm>
#include "command.h"

using namespace korvtest;

struct ApiMessageCase {
    const char *typed;
    const char *text;
    DWORD exit;
};

static void PrintTo(const ApiMessageCase &c, std::ostream *os)
{
    *os << c.typed;
}

class ApiMessages : public testing::TestWithParam<ApiMessageCase> {};

/* Usage texts win over everything behind them; unknown letters, missing
 * operands and bad -w values name the command word as typed, upper-cased. */
TEST_P(ApiMessages, ShowsTheTextAndReturns)
{
    const ApiMessageCase &c = GetParam();
    WriteSettings("");
    Command command(kBasicLibrary, c.typed);
    ASSERT_NE(command.thread.handle, nullptr) << c.typed;
    MsgBoxInfo info = command.Message();
    EXPECT_EQ(info.caption, "Korvex");
    EXPECT_EQ(info.text, c.text);
    EXPECT_EQ(info.icon, "warning");
    EXPECT_EQ(command.Exit(), c.exit);
}

INSTANTIATE_TEST_SUITE_P(Table, ApiMessages, testing::Values(
    ApiMessageCase{ "dir -? C:\\nothing -q", "directory/dir [-d -h -q -s] <file name> - list a directory.", 0 },
    ApiMessageCase{ "del -q -?", "delete/del [-d -h -q -r -s -w0/1/2/3] <file name>\r\n - delete a file.", 0 },
    ApiMessageCase{ "copy -?", "copy [-d -h -q -s -w0/1/2/3] <file name> <file name>\r\n - copy file.", 0 },
    ApiMessageCase{ "move -?", "move [-d -h -q -s -w0/1/2/3] <file name> <file name>\r\n - move file.", 0 },
    ApiMessageCase{ "rename -?", "rename [-d -h -q -s -w0/1/2/3] <file name> <file name>\r\n - copy file.", 0 },
    ApiMessageCase{ "attrib -?", "attribute/attrib [-aX -hX -rX -sX -d -q] <file name>\r\n"
                                 " - set and show file attributes. (X = + to set, - to reset)", 0 },
    ApiMessageCase{ "md -?", "mkdir/md <directory name> - create a directory.", 0 },
    ApiMessageCase{ "time -?", "time [hh:mm:ss [dd/mm/yy]]\r\n - set/display the PC time.", 0 },
    ApiMessageCase{ "DEL -x C:\\a", "Command DEL: Unknown flag X.", 1 },
    ApiMessageCase{ "move -e a b", "Command MOVE: Unknown flag E.", 1 },
    ApiMessageCase{ "cd", "Command CD: Too few arguments were given.", 1 },
    ApiMessageCase{ "CHDIR", "Command CHDIR: Too few arguments were given.", 1 },
    ApiMessageCase{ "rename a", "Command RENAME: Too few arguments were given.", 1 },
    ApiMessageCase{ "copy -w4 a b", "Command COPY: The -W flag must be followed by 0, 1, 2 or 3.", 1 },
    ApiMessageCase{ "rename -w5 a b", "Command RENAME: The -W flag must be followed by 0, 1, 2, 3 or 4.", 1 },
    ApiMessageCase{ "attrib -rx a.txt", "Command ATTRIBUTE: the flag R must be followed by + or -.", 1 },
    ApiMessageCase{ "copy C:\\korvtest\\no-such-file.txt", "Command COPY: Cannot find the file C:\\korvtest\\no-such-file.txt.", 1 },
    ApiMessageCase{ "cd C:\\korvtest\\no-such-dir", "Cannot change to directory \"C:\\korvtest\\no-such-dir\"", 1001 },
    /* rd names the system's reason on a second line (here Wine's text for a
     * missing file). */
    ApiMessageCase{ "rd C:\\korvtest\\no-such-dir",
                 "Cannot remove directory \"C:\\korvtest\\no-such-dir\"\r\nFile not found.", 1001 }),
    [](const testing::TestParamInfo<ApiMessageCase> &info) { return "Case" + std::to_string(info.index); });

TEST(ApiConventions, MdAndRdWorkOnTheOperandAsTyped)
{
    WriteSettings("");
    std::string dir = FreshDir("api_mdrd");
    std::string made = Path(dir, "made");
    Command md(kBasicLibrary, "md " + made);
    EXPECT_EQ(md.Exit(), 0u);
    EXPECT_TRUE(Attributes(made) & FILE_ATTRIBUTE_DIRECTORY);

    Command again(kBasicLibrary, "md " + made);
    EXPECT_EQ(again.Message().text, "Cannot create directory \"" + made + "\"");
    EXPECT_EQ(again.Exit(), 1001u);

    Command cd(kBasicLibrary, "cd " + made);
    EXPECT_EQ(cd.Exit(), 0u);
    char current[MAX_PATH];
    GetCurrentDirectoryA(sizeof current, current);
    EXPECT_STREQ(current, made.c_str());
    SetCurrentDirectoryA(dir.c_str());

    Command rd(kBasicLibrary, "rd " + made);
    EXPECT_EQ(rd.Exit(), 0u);
    EXPECT_FALSE(Exists(made));
}

/* An operand or a path built from one that does not fit a 255-character
 * field is refused whole: nothing that a shorter cut path would name is
 * touched. */
TEST(ApiConventions, PathsLongerThanTheFieldAreRefusedNotCut)
{
    WriteSettings("");
    std::string dir = FreshDir("api_long");
    std::string victim = Path(dir, "x");
    MakeDir(victim);
    MakeFile(Path(victim, "keep.txt"), 10);
    /* Cut at 255 characters this operand would name the directory "x". */
    std::string operand = victim + std::string(255 - victim.size(), '\\') + "tail";
    Command del(kBasicLibrary, "del -d -w0 " + operand);
    MsgBoxInfo info = del.Message();
    EXPECT_EQ(info.text.rfind("Command DEL: A path would be longer than 255 characters: ", 0), 0u) << info.text;
    EXPECT_EQ(del.Exit(), 1u);
    EXPECT_TRUE(Exists(Path(victim, "keep.txt")));

    /* A target built from a short source name and a long target directory. */
    std::string deep = dir;
    while (deep.size() < 234) {
        deep += "\\" + std::string(std::min<size_t>(40, 239 - deep.size()), 'd');
        MakeDir(deep);
    }
    MakeFile(Path(dir, "a-rather-long-name.txt"), 10);
    Command copy(kBasicLibrary, "copy -w0 " + Path(dir, "a-rather-long-name.txt") + " " + deep);
    info = copy.Message();
    EXPECT_EQ(info.text.rfind("Command COPY: A path would be longer than 255 characters: ", 0), 0u) << info.text;
    EXPECT_EQ(copy.Exit(), 1u);
}

/* The test seams are exported by ordinal only: however the user types their
 * word, the dispatcher finds no command to start. */
TEST(ApiConventions, TypingASeamsWordStartsNoSeam)
{
    HMODULE api = LoadLibraryA("korvapi.dll");
    ASSERT_NE(api, nullptr);
    for (const char *typed : { "ApiClockSeam", "apiclockseam", "APIEXITSEAM", "ApiExitSeam -w0" }) {
        korvtest::Thread command = korvtest::StartCommand("korvapi.dll", typed);
        EXPECT_EQ(command.handle, nullptr) << typed;
    }
    for (const char *name : { "ApiClockSeam", "ApiExitSeam" })
        EXPECT_EQ(GetProcAddress(api, name), nullptr) << name;
    EXPECT_NE(GetProcAddress(api, MAKEINTRESOURCEA(3)), nullptr);
    EXPECT_NE(GetProcAddress(api, MAKEINTRESOURCEA(6)), nullptr);
}
