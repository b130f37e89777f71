/*
 * Runs the comp and compare commands on files written for the purpose and checks what they report.
 * Accepted commands go through Compare_Report, which returns the text of the box; a command that
 * is refused shows a message instead and is tested directly. The table of pairs is compared to the
 * last character of the box's text, while the tests with several files look for the lines that
 * matter. Folders and files must exist, with their dates set, before the command starts.
 */
#include <gtest/gtest.h>
#include "command.h"

using namespace korvtest;

// Only for commands that end well: it takes the text of the Compare box and expects exit code 0. A
// refused command exits with 1 after a message, so it can't go through here.
static std::string Compare_Report(const std::string &typed)
{
    Command comp(kBasicLibrary, typed);
    std::string text = comp.BoxText("Compare");
    EXPECT_EQ(comp.Exit(), 0u) << typed;
    return text;
}

// Byte i depends on i alone, so Bytes(99) is the beginning of Bytes(100) and the length cases
// differ in nothing but length. The term i / 251 keeps the pattern from repeating every 256 bytes:
// byte 0 is 0, but byte 256 is 1792 + 1, cut to 1.
static std::string Bytes(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; i++)
        bytes[i] = (char)(i * 7 + i / 251);
    return bytes;
}

// Sets the last write time to noon on 1 June of the given year. The 0 in third place is the day of
// the week, which SystemTimeToFileTime ignores. The file must exist and be closed, since it is
// opened here without sharing.
static void SetWriteTime(const std::string &path, WORD year)
{
    SYSTEMTIME when = { year, 6, 0, 1, 12, 0, 0, 0 };
    FILETIME time;
    SystemTimeToFileTime(&when, &time);
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
    SetFileTime(file, NULL, NULL, &time);
    CloseHandle(file);
}

struct PairCase {
    // The name is also part of the test's name and of its folder, so it must be letters and digits
    // and unique; "Newer" in it decides the dates.
    const char *name, *switches;
    std::string first, second;
    std::string result;         /* the pair's text behind its heading, or "" for none */
    int differences;
};

// gtest finds this by its name and prints the case's name; without it a failure would show the raw
// bytes of the struct.
static void PrintTo(const PairCase &c, std::ostream *os) { *os << c.name; }

class ComparePairs : public testing::TestWithParam<PairCase> {};

TEST_P(ComparePairs, ReportTheOutcomeUnderTheHeading)
{
    const PairCase &c = GetParam();
    WriteSettings("");
    std::string dir = FreshDir(std::string("comp_") + c.name);
    std::string a = Path(dir, "a.dat"), b = Path(dir, "b.dat");
    WriteFileText(a, c.first);
    WriteFileText(b, c.second);
    SetWriteTime(a, 2001);
    // The first file is always of 2001. A second file of 2000 makes the first the later one, any
    // other case gets 2002 and makes it the earlier one. Cases without -t have different dates
    // too, and their results must not mention them.
    SetWriteTime(b, strstr(c.name, "Newer") ? 2000 : 2002);
    std::string text = Compare_Report(std::string("comp ") + c.switches + " " + a + " " + b);
    // The letter a anywhere in the switches selects the ASCII heading, so a new case with another
    // switch that contains an a would expect the wrong heading.
    std::string heading = std::string(strchr(c.switches, 'a') ? "ASCII" : "BINARY") + " Comparison of ...\r\n" +
                          a + "\r\n" + b + "\r\n";
    // An empty result drops the pair's heading too: with -q an identical pair leaves only the
    // opening lines and the count.
    std::string expected = "Comparing " + a + "\r\nwith " + b + "\r\n\r\n" +
                           (c.result.empty() ? "" : heading + c.result) + "1 files compared, " +
                           std::to_string(c.differences) + " differences found.\r\n";
    EXPECT_EQ(text, expected);
}

// The exclusive or with 0x55 changes the byte whatever its value was. The position must be below
// the size.
static std::string ChangedAt(size_t size, size_t at)
{
    std::string bytes = Bytes(size);
    bytes[at] ^= 0x55;
    return bytes;
}

// Offsets are expected in hexadecimal without leading zeros. In BytesGoOnPastCtrlZ "one", CR, LF
// and the Ctrl-Z take offsets 0 to 5, so the first difference is at 6; with -a the same two files
// are identical. IdenticalButNewer shows that -q does not silence the remark about the dates that
// -t asks for.
INSTANTIATE_TEST_SUITE_P(Table, ComparePairs, testing::Values(
    PairCase{ "ChangedByte", "", Bytes(20000), ChangedAt(20000, 0x1234), "DIFFERENCE AT OFFSET 1234.\r\n\r\n", 1 },
    PairCase{ "ChangedInALaterBlock", "", Bytes(600000), ChangedAt(600000, 0x7ffff),
              "DIFFERENCE AT OFFSET 7ffff.\r\n\r\n", 1 },
    PairCase{ "SecondLongerByOne", "", Bytes(16384), Bytes(16385), "The second file is longer.\r\n\r\n", 1 },
    PairCase{ "FirstLonger", "", Bytes(100), Bytes(99), "The first file is longer.\r\n\r\n", 1 },
    PairCase{ "Identical", "", Bytes(5000), Bytes(5000), "The files are identical.\r\n\r\n", 0 },
    PairCase{ "IdenticalQuiet", "-q", Bytes(5000), Bytes(5000), "", 0 },
    PairCase{ "IdenticalButOlder", "-t", "same\r\n", "same\r\n",
              "The files are identical but the first file has an earlier date.\r\n\r\n", 0 },
    PairCase{ "IdenticalButNewer", "-t -q", "same\r\n", "same\r\n",
              "The files are identical but the first file has a later date.\r\n\r\n", 0 },
    PairCase{ "LineDiffers", "-a", "one\r\nHello\r\nthree\r\n", "one\r\nhello\r\nthree\r\n",
              "DIFFERENCE AT LINE 2:\r\nFile 1: Hello\r\nFile 2: hello\r\n\r\n", 1 },
    PairCase{ "OneLineMore", "-a", "one\r\ntwo\r\n", "one\r\ntwo\r\nthree\r\n", "The second file is longer.\r\n\r\n", 1 },
    PairCase{ "OneLineLess", "-a", "one\r\ntwo\r\n", "one\r\n", "The first file is longer.\r\n\r\n", 1 },
    PairCase{ "LineEndsAreLineEnds", "-a", "one\r\ntwo\r\n", "one\ntwo\n", "The files are identical.\r\n\r\n", 0 },
    PairCase{ "TextEndsAtCtrlZ", "-a", "one\r\n\x1atwo\r\n", "one\r\n\x1asix\r\n",
              "The files are identical.\r\n\r\n", 0 },
    PairCase{ "BytesGoOnPastCtrlZ", "", "one\r\n\x1atwo\r\n", "one\r\n\x1asix\r\n",
              "DIFFERENCE AT OFFSET 6.\r\n\r\n", 1 }),
    [](const testing::TestParamInfo<PairCase> &info) { return std::string(info.param.name); });

TEST(Compare, WildCardPartnersInAnotherDirectoryAndTheSummary)
{
    WriteSettings("");
    std::string dir = FreshDir("comp_wild"), backup = Path(dir, "BACKUP");
    MakeDir(backup);
    WriteFileText(Path(dir, "one.c"), "int one;\r\n");
    WriteFileText(Path(dir, "two.c"), "int two;\r\n");
    WriteFileText(Path(dir, "three.c"), "int three;\r\n");
    WriteFileText(Path(backup, "one.c"), "int one;\r\n");
    WriteFileText(Path(backup, "two.c"), "int 2;\r\n");
    // Both relative operands below, *.c and one.c, depend on this directory; the report shows the
    // pattern with its full path.
    SetCurrentDirectoryA(dir.c_str());
    std::string text = Compare_Report("comp *.c " + backup);
    EXPECT_EQ(text.rfind("Comparing " + Path(dir, "*.c") + "\r\nwith " + Path(backup, "*.c") + "\r\n\r\n", 0), 0u)
        << text;
    // "int two;" and "int 2;" share their first four bytes, offsets 0 to 3.
    EXPECT_NE(text.find(Path(dir, "two.c") + "\r\n" + Path(backup, "two.c") + "\r\nDIFFERENCE AT OFFSET 4."),
              std::string::npos) << text;
    // A file without a partner is counted as compared and as a difference: one.c is equal, two.c
    // differs and three.c has no partner, which gives 3 and 2.
    EXPECT_TRUE(HasLine(text, "Cannot open file " + Path(backup, "three.c") + ".")) << text;
    EXPECT_TRUE(HasLine(text, "3 files compared, 2 differences found.")) << text;
    /* A file with itself is identical. */
    text = Compare_Report("comp one.c one.c");
    EXPECT_TRUE(HasLine(text, "The files are identical.")) << text;
}

TEST(Compare, ParallelTreesWithTheDirectorySwitch)
{
    WriteSettings("");
    std::string dir = FreshDir("comp_trees");
    for (const char *root : { "A", "B" }) {
        MakeDir(Path(dir, root));
        MakeDir(Path(dir, std::string(root) + "\\sub"));
        WriteFileText(Path(dir, std::string(root) + "\\top.txt"), "top\r\n");
        // The two low.txt differ in case alone and the two top.txt not at all, so exactly one
        // difference is expected.
        WriteFileText(Path(dir, std::string(root) + "\\sub\\low.txt"), root[0] == 'A' ? "low\r\n" : "LOW\r\n");
    }
    std::string text = Compare_Report("comp -d -a " + Path(dir, "A") + " " + Path(dir, "B"));
    EXPECT_NE(text.find(Path(dir, "A\\sub\\low.txt") + "\r\n" + Path(dir, "B\\sub\\low.txt") +
                        "\r\nDIFFERENCE AT LINE 1:\r\nFile 1: low\r\nFile 2: LOW\r\n"),
              std::string::npos) << text;
    EXPECT_TRUE(HasLine(text, "2 files compared, 1 differences found.")) << text;
    EXPECT_LT(text.find("low.txt"), text.find("top.txt")) << "subdirectories first";
}

// A missing file named in full is an error with a message and exit code 1. A pattern that matches
// nothing is not: the box opens, says "No files found" without a line end, and the command exits
// with 0.
TEST(Compare, MissingFilesAndNoPairs)
{
    WriteSettings("");
    std::string dir = FreshDir("comp_missing");
    WriteFileText(Path(dir, "a.txt"), "a");
    Command missing(kBasicLibrary, "comp " + Path(dir, "none.txt") + " " + Path(dir, "a.txt"));
    EXPECT_EQ(missing.Message().text, "Command COMP: Cannot find the file " + Path(dir, "none.txt") + ".");
    EXPECT_EQ(missing.Exit(), 1u);
    EXPECT_EQ(Compare_Report("compare " + Path(dir, "*.none") + " " + Path(dir, "*.x")),
              "Comparing " + Path(dir, "*.none") + "\r\nwith " + Path(dir, "*.x") + "\r\n\r\nNo files found");
}
