/*
 * The cases that root passes through, run as an ordinary user (through
 * as_user.sh, in a Wine prefix of that user's own): as root, Wine writes
 * over read-only files and changes folders that a user may not change.
 * C:\korvlocked holds keep.txt and belongs to root: the user may read it,
 * not change it.
 */
#include <gtest/gtest.h>
#include "command.h"

using namespace korvtest;

static const std::string kLocked = "C:\\korvlocked";

/* Under Wine a delete in such a folder reports success although the file
 * stays (the file is removed when it is closed, and that failure is not
 * reported); the commands look whether it is really gone. */
TEST(HostileAsUser, NothingLeavesAFolderTheUserMayNotChangeAndNothingIsReportedDone)
{
    WriteSettings("");
    std::string keep = Path(kLocked, "keep.txt");
    ASSERT_EQ(ReadFileText(keep), "keep") << "as_user.sh makes C:\\korvlocked";
    std::string out = FreshDir("user_out");
    Tree before = Snapshot(kLocked);

    Command del(kBasicLibrary, "del -w0 " + keep);
    EXPECT_EQ(del.Message("OK").text, "Command DELETE: Cannot delete file " + keep + ".");
    std::string text = del.BoxText("Delete");
    EXPECT_TRUE(HasLine(text, "0 files deleted")) << text;
    EXPECT_EQ(CountOf(text, "Deleted "), 0) << text;

    Command move(kBasicLibrary, "move -w0 " + keep + " " + Path(out, "moved.txt"));
    std::string message = move.Message().text;
    EXPECT_EQ(message.rfind("Command MOVE: " + keep + " was copied but cannot be deleted:", 0), 0u) << message;
    text = move.BoxText("Move");
    EXPECT_NE(text.find("No files moved"), std::string::npos) << text;
    EXPECT_EQ(CountOf(text, "Moved "), 0) << text;

    Command rename(kBasicLibrary, "rename -w0 " + keep + " " + Path(kLocked, "gone.txt"));
    EXPECT_EQ(rename.Message().text, "Cannot rename " + keep + " to " + Path(kLocked, "gone.txt"));
    text = rename.BoxText("Rename");
    EXPECT_NE(text.find("No files renamed"), std::string::npos) << text;

    EXPECT_EQ(Snapshot(kLocked), before);
}

/* Rename treats a read-only target as copy and move do: refused unless the
 * user agreed to replace it. */
TEST(HostileAsUser, RenameReplacesAReadOnlyFileOnlyWhenTheUserAgrees)
{
    WriteSettings("");
    std::string dir = FreshDir("user_rename");
    std::string x = Path(dir, "x.txt"), ro = Path(dir, "ro2.txt");
    MakeFile(x, 3);
    WriteFileText(ro, "old");
    SetFileAttributesA(ro.c_str(), FILE_ATTRIBUTE_READONLY);
    Tree before = Snapshot(dir);

    const char *commands[][2] = { { "copy", "Copy" }, { "move", "Move" }, { "rename", "Rename" } };
    for (const auto &c : commands) {
        Command refused(kBasicLibrary, std::string(c[0]) + " -w0 " + x + " " + ro);
        EXPECT_NE(refused.Message().text.find(ro), std::string::npos) << c[0];
        refused.BoxText(c[1]);
        EXPECT_EQ(refused.Exit(), 0u);
        EXPECT_EQ(Snapshot(dir), before) << c[0];
    }
    Command agreed(kBasicLibrary, "rename -w1 " + x + " " + ro);
    EXPECT_NE(agreed.Confirm("&Yes").find("over existing file"), std::string::npos);
    agreed.BoxText("Rename");
    EXPECT_EQ(ReadFileText(ro), "xxx");
    EXPECT_FALSE(Exists(x));
}
