/*
 * Checks the listing that ff and findfile show in their box: the order of the directories, the
 * entries counted, the limit on listed lines and the cancel button. Most tests build a small tree
 * with FindFile_Tree and read the box through FindFile_Report, which also expects exit code 0. The
 * refused drive name and the cancelled search drive the command themselves, because a message or
 * the cancel box comes first.
 */
#include <gtest/gtest.h>
#include "command.h"

using namespace korvtest;

/* dir\a.ini, dir\x.txt, dir\sub\b.ini, dir\sub\deep\c.ini. */
static std::string FindFile_Tree(const char *name)
{
    std::string dir = FreshDir(name);
    MakeFile(Path(dir, "a.ini"), 1);
    MakeFile(Path(dir, "x.txt"), 1);
    MakeDir(Path(dir, "sub"));
    MakeFile(Path(dir, "sub\\b.ini"), 2);
    MakeDir(Path(dir, "sub\\deep"));
    // Hidden, so that the tests which count this file also prove that hidden files are found.
    MakeFile(Path(dir, "sub\\deep\\c.ini"), 3, FILE_ATTRIBUTE_HIDDEN);
    return dir;
}

// The title is "Find " and the operand as it was typed; it is how the box is found, so the caller
// must pass it in the same case and with the same path.
static std::string FindFile_Report(const std::string &typed, const std::string &title)
{
    Command ff(kBasicLibrary, typed);
    std::string text = ff.BoxText(title.c_str());
    EXPECT_EQ(ff.Exit(), 0u) << typed;
    return text;
}

TEST(Findfile, ListsTheDeepestDirectoriesFirstThenTheCount)
{
    WriteSettings("");
    std::string dir = FindFile_Tree("ff_tree");
    SetCurrentDirectoryA(dir.c_str());
    for (const char *typed : { "ff *.ini", "findfile *.INI" }) {
        // Takes what follows the first blank: "findfile *.INI" must give the title "Find *.INI"
        // and yet find the same three files as *.ini.
        std::string operand = strchr(typed, ' ') + 1;
        std::string text = FindFile_Report(typed, "Find " + operand);
        size_t deep = text.find("Directory: " + Path(dir, "sub\\deep") + "\r\n");
        size_t sub = text.find("Directory: " + Path(dir, "sub") + "\r\n");
        size_t top = text.find("Directory: " + dir + "\r\n");
        ASSERT_NE(deep, std::string::npos) << text;
        EXPECT_LT(deep, sub) << text;
        EXPECT_LT(sub, top) << text;
        EXPECT_EQ(LineOf(text, "c.ini").substr(0, 5), "c.ini") << "hidden files are found too";
        EXPECT_FALSE(LineOf(text, "b.ini").empty()) << text;
        EXPECT_EQ(CountOf(text, "x.txt"), 0) << text;
        // The count with its line end is 15 characters and must close the text. The size is tested
        // first because compare throws when the start lies past the end.
        EXPECT_TRUE(text.size() >= 15 && text.compare(text.size() - 15, 15, "3 files found\r\n") == 0) << text;
    }
}

TEST(Findfile, NothingMatchingShowsOnlyTheCount)
{
    WriteSettings("");
    std::string dir = FindFile_Tree("ff_none");
    EXPECT_EQ(FindFile_Report("ff " + dir + "\\*.none", "Find " + dir + "\\*.none"), "0 files found\r\n");
}

TEST(Findfile, EveryDirectoryListsAndCountsItsDotEntries)
{
    WriteSettings("");
    std::string dir = FindFile_Tree("ff_dots");
    std::string text = FindFile_Report("ff " + dir + "\\*", "Find " + dir + "\\*");
    /* deep: . .. c.ini; sub: . .. deep b.ini; dir: . .. sub a.ini x.txt */
    EXPECT_TRUE(HasLine(text, "12 files found")) << text;
    // The two blanks after the dots keep this to the ".." entries at the start of a line, one for
    // each of the three directories.
    EXPECT_EQ(CountOf(text, "\r\n..  "), 3) << text;
}

TEST(Findfile, ADriveNameIsRefused)
{
    WriteSettings("");
    Command ff(kBasicLibrary, "ff C:");
    // The message says FINDFILE although ff was typed.
    EXPECT_EQ(ff.Message().text, "Command FINDFILE: C: is a drive name not a file name.");
    EXPECT_EQ(ff.Exit(), 1u);
}

TEST(Findfile, MoreThanAListingOfOneKindIsCountedButNotListed)
{
    WriteSettings("");
    std::string dir = FreshDir("ff_many");
    for (int i = 0; i < 300; i++)
        MakeFile(Path(dir, "f" + std::to_string(1000 + i) + ".dat"), 1);
    std::string text = FindFile_Report("ff " + dir + "\\*.dat", "Find " + dir + "\\*.dat");
    // The blank after .dat picks out listed entries. The limit of 256 applies to the lines only;
    // the count below still reaches 300.
    EXPECT_EQ(CountOf(text, ".dat "), 256) << "lines listed";
    EXPECT_TRUE(HasLine(text, "300 files found")) << text;
}

TEST(Findfile, CancelStopsTheSearchAndSaysSoWithTheCount)
{
    WriteSettings("");
    std::string dir = FreshDir("ff_cancel");
    // The search must still be running when Cancel is pressed, or the last line would not begin
    // with "Cancelled after".
    for (int i = 0; i < 3000; i++)
        MakeDir(Path(dir, "d" + std::to_string(i)));
    Command ff(kBasicLibrary, "ff " + dir + "\\*.*");
    HWND cancel = ff.CancelBox("FindFile");
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(WindowText(GetDlgItem(cancel, 399)), "Finding\r\n" + dir + "\\*.*");
    PressButton(cancel, "Cancel");
    std::string text = ff.BoxText(("Find " + dir + "\\*.*").c_str());
    EXPECT_EQ(ff.Exit(), 0u);
    // Starting the backward search at size - 3 passes over the line end that closes the text, so
    // this is the last line.
    std::string count = text.substr(text.rfind("\r\n", text.size() - 3) + 2);
    ASSERT_EQ(count.rfind("Cancelled after ", 0), 0u) << count;
    /* 3,000 directories hold 9,000 entries below the top, which alone has 3,002. */
    EXPECT_LT(atoi(count.c_str() + 16), 12002) << count;
}
