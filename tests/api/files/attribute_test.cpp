/*
 * Runs attrib command lines on fresh directories and checks each result twice: in the attributes
 * the file system reports and in the text of the command's box. Attribute_Text runs one line,
 * expects exit code 0 and returns the text. ExpectListedAsItIs then compares a listing line with
 * the entry's attributes on disk, so it has to be called before anything changes them again.
 */
#include <gtest/gtest.h>
#include "command.h"

using namespace korvtest;

static std::string Attribute_Text(const std::string &typed)
{
    Command command(kBasicLibrary, typed);
    std::string text = command.BoxText("Attribute");
    EXPECT_EQ(command.Exit(), 0u) << typed;
    return text;
}

/* The listing line of an entry shows the attributes it has now. */
static void ExpectListedAsItIs(const std::string &text, const std::string &dir, const char *name)
{
    // The space after the name keeps a longer name with the same beginning from matching.
    std::string line = LineOf(text, std::string(name) + " ");
    // Ends only this helper, not the calling test; it keeps substr below from an empty line, where
    // size() - 4 would wrap round and throw.
    ASSERT_FALSE(line.empty()) << name << "\n" << text;
    std::string now = AttributeText(Attributes(Path(dir, name)));
    EXPECT_EQ(line.substr(line.size() - 4), now) << line;
}

TEST(ApiAttribute, ADirectoryOperandIsTheDirectoryItselfAndStarDotStarItsEntries)
{
    WriteSettings("");
    std::string top = FreshDir("api_attrib");
    std::string data = Path(top, "DATA");
    MakeDir(data);
    MakeFile(Path(data, "f.txt"), 3);
    MakeDir(Path(data, "sub"));

    std::string text = Attribute_Text("attrib -h+ " + data);
    EXPECT_TRUE(Attributes(data) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_FALSE(Attributes(Path(data, "f.txt")) & FILE_ATTRIBUTE_HIDDEN);
    // rfind from position 0 can match only at the start, so this tests a prefix: the operand as
    // typed, then a heading with the parent directory, because DATA itself is the entry.
    EXPECT_EQ(text.rfind("Attributes of\r\n" + data + "\r\n\r\nDirectory: " + top + "\r\n", 0), 0u) << text;
    ExpectListedAsItIs(text, top, "DATA");

    text = Attribute_Text("attrib -h+ " + data + "\\*.*");
    EXPECT_TRUE(Attributes(Path(data, "f.txt")) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_TRUE(Attributes(Path(data, "sub")) & FILE_ATTRIBUTE_HIDDEN);
    ExpectListedAsItIs(text, data, "f.txt");
    ExpectListedAsItIs(text, data, "sub");
    EXPECT_EQ(CountOf(text, "\r\n. "), 0) << "\".\" and \"..\" are never handled\n" << text;
}

TEST(ApiAttribute, ListingAloneChangesNothingAndPlusThenMinusClears)
{
    WriteSettings("");
    std::string dir = FreshDir("api_attrib2");
    MakeFile(Path(dir, "a.txt"), 3, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
    MakeFile(Path(dir, "b.txt"), 3, FILE_ATTRIBUTE_HIDDEN);
    // Read back from the system, so the comparison holds even where it reports more than the flags
    // the file was made with.
    DWORD before = Attributes(Path(dir, "a.txt"));

    std::string text = Attribute_Text("attrib " + dir + "\\*.txt");
    EXPECT_EQ(Attributes(Path(dir, "a.txt")), before);
    ExpectListedAsItIs(text, dir, "a.txt");
    ExpectListedAsItIs(text, dir, "b.txt");     /* hidden entries are always handled */

    // The file starts read-only, so finding the bit clear shows that the later -r- wins over -r+.
    Attribute_Text("attrib -r+ -r- " + Path(dir, "a.txt"));
    EXPECT_FALSE(Attributes(Path(dir, "a.txt")) & FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(Attributes(Path(dir, "a.txt")) & FILE_ATTRIBUTE_ARCHIVE);

    // A pattern without matches still has to give exit code 0, which Attribute_Text checks.
    text = Attribute_Text("attrib " + dir + "\\*.none");
    EXPECT_NE(text.find("\r\n\r\nNo files found."), std::string::npos) << text;
}

/* Wine reports the archive attribute on every file whatever is set, so the
 * tree is cleared of the system attribute instead. */
TEST(ApiAttribute, TreesIncludeHiddenAndSystemEntriesSubdirectoriesFirst)
{
    WriteSettings("");
    std::string dir = FreshDir("api_attrib3");
    MakeDir(Path(dir, "sub"), FILE_ATTRIBUTE_HIDDEN);
    MakeFile(Path(dir, "sub\\s.sys"), 3, FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN);
    MakeFile(Path(dir, "top.txt"), 3, FILE_ATTRIBUTE_SYSTEM);

    std::string text = Attribute_Text("attrib -d -s- " + dir + "\\*.*");
    EXPECT_FALSE(Attributes(Path(dir, "sub\\s.sys")) & FILE_ATTRIBUTE_SYSTEM);
    // Only the attribute named by the switch may change: s.sys loses system and stays hidden.
    EXPECT_TRUE(Attributes(Path(dir, "sub\\s.sys")) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_FALSE(Attributes(Path(dir, "top.txt")) & FILE_ATTRIBUTE_SYSTEM);
    ExpectListedAsItIs(text, Path(dir, "sub"), "s.sys");
    size_t sub = text.find("Directory: " + dir + "\\sub\r\n");
    // The line end is part of the search, so the heading of the sub directory cannot be taken for
    // that of its parent.
    size_t top = text.find("Directory: " + dir + "\r\n");
    ASSERT_NE(sub, std::string::npos) << text;
    ASSERT_NE(top, std::string::npos) << text;
    EXPECT_LT(sub, top);
}
