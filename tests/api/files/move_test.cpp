/*
 * Runs the move command on small folder trees and compares what it shows with what is on disk
 * afterwards. Each test builds its files, starts a Command, takes any message or question first,
 * and then hands the command to Move_Report for the closing box and the exit code. The checks look
 * at both ends, since a move can fail after its copy has succeeded. File sizes serve as identity:
 * a file made with size 5 reads back as "xxxxx".
 */
#include <gtest/gtest.h>
#include "command.h"

using namespace korvtest;

// Expects exit code 0 even after a declined question or a file that stayed behind, so failures
// have to be looked for in the messages and the returned text.
static std::string Move_Report(Command &command)
{
    std::string text = command.BoxText("Move");
    EXPECT_EQ(command.Exit(), 0u);
    return text;
}

TEST(ApiMove, ATreeOntoANewNameLeavesNoSource)
{
    WriteSettings("");
    std::string dir = FreshDir("api_move");
    std::string a = Path(dir, "A"), b = Path(dir, "B");
    MakeDir(a);
    MakeFile(Path(a, "f.txt"), 3);
    MakeDir(Path(a, "sub"));
    MakeFile(Path(a, "sub\\g.txt"), 4);
    // B does not exist yet, so A becomes B itself: A\f.txt ends up as B\f.txt, not B\A\f.txt.
    Command move(kBasicLibrary, "move " + a + " " + b);
    std::string text = Move_Report(move);
    EXPECT_FALSE(Exists(a)) << text;
    EXPECT_EQ(ReadFileText(Path(b, "sub\\g.txt")), "xxxx");
    EXPECT_TRUE(HasLine(text, "Moved " + Path(a, "f.txt") + " to " + Path(b, "f.txt"))) << text;
    EXPECT_TRUE(HasLine(text, "Removing directory")) << text;
    // Counts f.txt and sub\g.txt; the directories A and sub are not included.
    EXPECT_TRUE(HasLine(text, "2 files moved.")) << text;
}

/* Without -h the hidden file is not moved, so its directory cannot be
 * removed: the message ends the walk and the report is still shown. */
TEST(ApiMove, AHiddenFileStaysBehindAndItsDirectoryIsReported)
{
    WriteSettings("");
    std::string dir = FreshDir("api_movehidden");
    std::string a = Path(dir, "A"), b = Path(dir, "B");
    MakeDir(a);
    MakeFile(Path(a, "f.txt"), 3);
    MakeFile(Path(a, "h.txt"), 3, FILE_ATTRIBUTE_HIDDEN);
    Command move(kBasicLibrary, "move " + a + " " + b);
    EXPECT_EQ(move.Message().text, "Command MOVE: Cannot remove the directory " + a + ".");
    std::string text = Move_Report(move);
    EXPECT_TRUE(Exists(Path(a, "h.txt")));
    EXPECT_FALSE(Exists(Path(a, "f.txt")));
    EXPECT_TRUE(Exists(Path(b, "f.txt")));
    EXPECT_FALSE(Exists(Path(b, "h.txt")));
    // f.txt had already been moved when removing A failed, so it still counts.
    EXPECT_TRUE(HasLine(text, "1 files moved.")) << text;
}

/* A source that cannot be deleted once copied is not reported as moved. */
TEST(ApiMove, AReadOnlySourceIsCopiedButNotCountedAsMoved)
{
    WriteSettings("");
    std::string dir = FreshDir("api_movero");
    std::string source = Path(dir, "ro.txt"), target = Path(dir, "moved.txt");
    MakeFile(source, 7, FILE_ATTRIBUTE_READONLY);
    Command move(kBasicLibrary, "move " + source + " " + target);
    MsgBoxInfo info = move.Message();
    // Only the start is compared, because the text after the colon is the reason and may vary.
    EXPECT_EQ(info.text.rfind("Command MOVE: " + source + " was copied but cannot be deleted:", 0), 0u) << info.text;
    std::string text = Move_Report(move);
    EXPECT_TRUE(Exists(source));
    EXPECT_EQ(ReadFileText(target), "xxxxxxx");
    EXPECT_TRUE(HasLine(text, "Copied " + source + " to " + target + ", but the source remains")) << text;
    // The capital and the trailing space pick out the line for a single file; "No files moved"
    // does not match.
    EXPECT_EQ(CountOf(text, "Moved "), 0) << text;
    EXPECT_NE(text.find("No files moved"), std::string::npos) << text;
}

TEST(ApiMove, AnExistingTargetIsAskedAboutAtTheDefaultLevelOnly)
{
    WriteSettings("");
    std::string dir = FreshDir("api_moveask");
    std::string a = Path(dir, "a.txt"), b = Path(dir, "b.txt");
    MakeFile(a, 5);
    MakeFile(b, 1);
    Command no(kBasicLibrary, "move " + a + " " + b);
    std::string question = no.Confirm("&No");
    EXPECT_EQ(question.rfind("Overwrite\r\na.txt\r\n", 0), 0u) << question;
    EXPECT_NE(question.find("with\r\nb.txt\r\n"), std::string::npos) << question;
    Move_Report(no);
    // One byte means b.txt is still the old file; a.txt would have brought five.
    EXPECT_EQ(ReadFileText(b), "x");
    EXPECT_TRUE(Exists(a));

    // Relies on the No above having left both files in place. Confirm gives an empty string when
    // no question appears.
    Command silent(kBasicLibrary, "move -w0 " + a + " " + b);
    EXPECT_EQ(silent.Confirm("&Yes"), "");
    Move_Report(silent);
    EXPECT_EQ(ReadFileText(b), "xxxxx");
    EXPECT_FALSE(Exists(a));
}
