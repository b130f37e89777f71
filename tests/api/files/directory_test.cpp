/*
 * Checks the text of the dir command's report: its heading, entries, totals, order and recursion.
 * Dir_Text runs one command and returns its report, and Dir_Listing cuts off the part that may
 * differ between two runs, so that whole reports can be compared. The expected file totals include
 * directories and, where the pattern matches them, the entries "." and "..".
 */
#include <gtest/gtest.h>
#include "command.h"

using namespace korvtest;

/* a.txt (10), b.dat (20), sub, and the hidden hid.txt (5) and hdir. */
static std::string Dir_Fixture(const char *name)
{
    std::string dir = FreshDir(name);
    MakeFile(Path(dir, "a.txt"), 10);
    MakeFile(Path(dir, "b.dat"), 20);
    MakeDir(Path(dir, "sub"));
    MakeFile(Path(dir, "hid.txt"), 5, FILE_ATTRIBUTE_HIDDEN);
    MakeDir(Path(dir, "hdir"), FILE_ATTRIBUTE_HIDDEN);
    return dir;
}

/* The report up to its free-space line, which other writers to the disk change. */
static std::string Dir_Listing(const std::string &text)
{
    // Without that line rfind gives npos and the whole text is returned, so a report lacking it is
    // still compared in full.
    return text.substr(0, text.rfind("Free space on disk "));
}

static std::string Dir_Text(const std::string &typed)
{
    Command command(kBasicLibrary, typed);
    std::string text = command.BoxText("Directory");
    // Exit code 0 is expected of every report, the one for a pattern that matches nothing
    // included.
    EXPECT_EQ(command.Exit(), 0u) << typed;
    return text;
}

TEST(ApiDirectory, StarDotStarOfTheCurrentDirectoryAndTheDirectoryNamedAlike)
{
    WriteSettings("");
    std::string dir = Dir_Fixture("api_dir");
    // The current directory belongs to the whole process, so the command started from here sees it
    // too.
    SetCurrentDirectoryA(dir.c_str());
    std::string current = Dir_Text("dir");
    std::string named = Dir_Text("dir " + dir);
    std::string pattern = Dir_Text("dir " + dir + "\\*.*");
    EXPECT_EQ(Dir_Listing(current), Dir_Listing(named));
    EXPECT_EQ(Dir_Listing(current), Dir_Listing(pattern));

    EXPECT_EQ(current.rfind("Directory of " + dir + "\\*.*\r\n", 0), 0u) << current;
    /* "." and ".." are listed and counted with sub; hidden entries are not. */
    EXPECT_TRUE(HasLine(current, "Total of 5 files, 30 bytes")) << current;
    for (const char *name : { ".", "..", "sub", "a.txt", "b.dat" })
        EXPECT_EQ(CountOf(current, std::string("\r\n") + name + " "), 1) << name << "\n" << current;
    EXPECT_EQ(CountOf(current, "hid.txt"), 0);
    EXPECT_EQ(CountOf(current, "hdir"), 0);
    /* Directories come before files; each group sorted. */
    EXPECT_LT(current.find("\r\n.. "), current.find("\r\nsub "));
    EXPECT_LT(current.find("\r\nsub "), current.find("\r\na.txt "));
    EXPECT_LT(current.find("\r\na.txt "), current.find("\r\nb.dat "));
    // The last empty line of the report is the one right before the free space, so no further
    // block follows it.
    EXPECT_EQ(current.rfind("\r\n\r\nFree space on disk "), current.rfind("\r\n\r\n")) << current;

    std::string hidden = Dir_Text("dir -h " + dir);
    // The two hidden entries add 2 to the five files, and hid.txt adds 5 to the 30 bytes.
    EXPECT_TRUE(HasLine(hidden, "Total of 7 files, 35 bytes")) << hidden;
    EXPECT_EQ(CountOf(hidden, "\r\nhid.txt "), 1);
    EXPECT_EQ(CountOf(hidden, "\r\nhdir "), 1);
}

TEST(ApiDirectory, QuietShowsOnlyTheHeadingTotalsAndFreeSpace)
{
    WriteSettings("");
    std::string dir = Dir_Fixture("api_dirq");
    std::string text = Dir_Text("dir -q " + dir);
    // Ends before the amount of free space, which is not predictable. As the totals follow the
    // heading directly, any listed entry would break the match.
    std::string expected = "Directory of " + dir + "\\*.*\r\nTotal of 5 files, 30 bytes\r\n\r\nFree space on disk ";
    EXPECT_EQ(text.substr(0, expected.size()), expected) << text;
}

struct TotalCase {
    size_t bytes;
    const char *total;
};

TEST(ApiDirectory, TotalsTurnToKilobytesAbove1024Bytes)
{
    WriteSettings("");
    // The switch comes after 1024, not at it, and the division drops the remainder: 1025 / 1024
    // gives 1. The 3 files are ".", ".." and data.bin.
    const TotalCase cases[] = {
        { 1023, "Total of 3 files, 1023 bytes" },
        { 1024, "Total of 3 files, 1024 bytes" },
        { 1025, "Total of 3 files, 1 Kbytes" },
        { 2048, "Total of 3 files, 2 Kbytes" },
    };
    for (const TotalCase &c : cases) {
        std::string dir = FreshDir("api_dirtotal");
        MakeFile(Path(dir, "data.bin"), c.bytes);
        std::string text = Dir_Text("dir " + dir);
        EXPECT_TRUE(HasLine(text, c.total)) << c.bytes << "\n" << text;
    }
    std::string dir = FreshDir("api_dirtotal");
    std::string text = Dir_Text("dir " + dir + "\\*.none");
    EXPECT_TRUE(HasLine(text, "File " + dir + "\\*.none not found")) << text;
}

/* -d descends only into subdirectories whose names match, lists everything
 * inside them, and reports the subtrees before their parent. */
TEST(ApiDirectory, RecursionDescendsOnlyIntoMatchingSubdirectories)
{
    WriteSettings("");
    std::string dir = FreshDir("api_dird");
    MakeFile(Path(dir, "x.c"), 100);
    MakeDir(Path(dir, "lib.c"));
    MakeFile(Path(dir, "lib.c\\one.txt"), 100);
    MakeDir(Path(dir, "lib.c\\deep"));
    MakeFile(Path(dir, "lib.c\\deep\\three.txt"), 100);
    MakeDir(Path(dir, "other"));
    // The file matches *.c but its directory does not, so it must not be found.
    MakeFile(Path(dir, "other\\two.c"), 100);

    std::string text = Dir_Text("dir -d " + dir + "\\*.c");
    size_t deep = text.find("Directory of " + dir + "\\lib.c\\deep\\*.*\r\n");
    size_t lib = text.find("Directory of " + dir + "\\lib.c\\*.*\r\n");
    size_t top = text.find("Directory of " + dir + "\\*.c\r\n");
    // These checks must be fatal: npos is the largest size_t, so a missing top heading would still
    // satisfy the order test lib < top.
    ASSERT_NE(deep, std::string::npos) << text;
    ASSERT_NE(lib, std::string::npos) << text;
    ASSERT_NE(top, std::string::npos) << text;
    EXPECT_LT(deep, lib);
    EXPECT_LT(lib, top);
    EXPECT_EQ(CountOf(text, "other"), 0) << text;
    EXPECT_EQ(CountOf(text, "two.c"), 0) << text;
    // Nine is 3 in deep (".", "..", three.txt), 4 in lib.c (".", "..", deep, one.txt) and 2 at the
    // top (lib.c, x.c), where *.c leaves out the dot entries. The bytes are three files of 100.
    EXPECT_TRUE(HasLine(text, "Grand total of 9 files, 300 bytes")) << text;
}
