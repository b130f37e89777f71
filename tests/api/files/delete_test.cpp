/*
 * Runs the delete command on small trees and checks three things together: which questions it
 * asks, what its report says and what is left on disk. A test builds its entries in a fresh
 * directory, starts the command, answers the boxes in the order they appear, takes the report and
 * the exit code, and then looks at the disk. Delete_Tree supplies the shared tree, and the counts
 * expected in several tests depend on its exact contents.
 */
#include <gtest/gtest.h>
#include "command.h"

using namespace korvtest;

/* T: a.txt, hidden h.txt, system s.txt, sub\x.txt, and the hidden
 * directory sub\hs holding y.txt. */
static std::string Delete_Tree(const std::string &dir)
{
    std::string tree = Path(dir, "T");
    MakeDir(tree);
    MakeFile(Path(tree, "a.txt"), 1);
    MakeFile(Path(tree, "h.txt"), 1, FILE_ATTRIBUTE_HIDDEN);
    MakeFile(Path(tree, "s.txt"), 1, FILE_ATTRIBUTE_SYSTEM);
    MakeDir(Path(tree, "sub"));
    MakeFile(Path(tree, "sub\\x.txt"), 1);
    MakeDir(Path(tree, "sub\\hs"), FILE_ATTRIBUTE_HIDDEN);
    // The read-only attribute matters as well: at level 2 this file would bring a question of its
    // own. Adding or removing an entry in this tree changes the totals checked below.
    MakeFile(Path(tree, "sub\\hs\\y.txt"), 1, FILE_ATTRIBUTE_READONLY);
    return tree;
}

TEST(ApiDelete, TreeWithHiddenAndSystemEntriesGoesWhole)
{
    WriteSettings("");
    std::string dir = FreshDir("api_del");
    std::string tree = Delete_Tree(dir);
    // A neighbour of the operand, to show that the walk does not reach above the tree it was
    // given.
    MakeFile(Path(dir, "beside.txt"), 1);
    // No -h is given, yet the hidden and system entries have to go too, as a directory can only be
    // removed once it is empty.
    Command del(kBasicLibrary, "del -d -w0 " + tree);
    std::string text = del.BoxText("Delete");
    EXPECT_EQ(del.Exit(), 0u);
    EXPECT_FALSE(Exists(tree));
    EXPECT_TRUE(Exists(Path(dir, "beside.txt")));
    EXPECT_EQ(text.rfind("Deleting " + tree + "\r\n\r\n", 0), 0u) << text;
    EXPECT_TRUE(HasLine(text, "Removed " + Path(tree, "sub\\hs"))) << text;
    EXPECT_TRUE(HasLine(text, "Removed " + tree)) << text;
    // The files are a.txt, h.txt, s.txt, x.txt and y.txt; the directories are hs, sub and T
    // itself.
    EXPECT_TRUE(HasLine(text, "5 files deleted, 3 directories removed")) << text;
}

/* Without -d a directory operand stands for its files; at the default level
 * only the read-only file is asked about. */
TEST(ApiDelete, DirectoryOperandDeletesItsFilesAskingOnlyAboutSpecialOnes)
{
    WriteSettings("");
    std::string dir = FreshDir("api_del2");
    MakeFile(Path(dir, "plain.txt"), 1);
    MakeFile(Path(dir, "ro.txt"), 1, FILE_ATTRIBUTE_READONLY);
    MakeDir(Path(dir, "sub"));
    MakeFile(Path(dir, "sub\\keep.txt"), 1);

    Command del(kBasicLibrary, "del " + dir);
    std::string question = del.Confirm("&Yes");
    // This is the first question, so plain.txt was not asked about before it.
    EXPECT_EQ(question.rfind("Delete file\r\nro.txt\r\n", 0), 0u) << question;
    /* The question says which folder the file is in. */
    EXPECT_NE(question.find("\r\nin " + dir + "\r\n"), std::string::npos) << question;
    std::string text = del.BoxText("Delete");
    EXPECT_EQ(del.Exit(), 0u);
    EXPECT_FALSE(Exists(Path(dir, "plain.txt")));
    EXPECT_FALSE(Exists(Path(dir, "ro.txt")));
    EXPECT_TRUE(Exists(Path(dir, "sub\\keep.txt")));
    EXPECT_TRUE(HasLine(text, "2 files deleted")) << text;
}

TEST(ApiDelete, YesToAllOnADirectoryQuestionEndsEveryQuestion)
{
    WriteSettings("");
    std::string dir = FreshDir("api_del3");
    std::string tree = Delete_Tree(dir);
    // An empty directory, which brings the subdirectories below T to three: sub, sub\hs and
    // second. T is not part of its own count.
    MakeDir(Path(tree, "second"));
    Command del(kBasicLibrary, "del -d " + tree);
    /* Level 2: the directory comes first, with what it holds. */
    std::string question = del.Confirm("Yes to &All");
    EXPECT_EQ(question.rfind("Delete directory\r\nT\r\n", 0), 0u) << question;
    EXPECT_NE(question.find("\r\nIt holds 5 files and 3 subdirectories."), std::string::npos)
        << question;
    /* No further question: the report comes next. */
    std::string text = del.BoxText("Delete");
    EXPECT_EQ(del.Exit(), 0u);
    EXPECT_FALSE(Exists(tree)) << text;
}

/* A directory is asked about while its contents are still there, so that
 * No keeps all of it. */
TEST(ApiDelete, NoToADirectoryKeepsItWithEverythingInIt)
{
    WriteSettings("");
    std::string dir = FreshDir("api_del_no");
    std::string tree = Delete_Tree(dir);
    Tree sub = Snapshot(Path(tree, "sub"));
    // The pattern makes the entries of T the operands, so T itself is neither asked about nor
    // removed. Level 1 asks about directories but lets the hidden and system files go without a
    // question.
    Command del(kBasicLibrary, "del -d -w1 " + tree + "\\*.*");
    std::string question = del.Confirm("&No");
    EXPECT_EQ(question.rfind("Delete directory\r\nsub\r\n", 0), 0u) << question;
    // The count takes in the whole subtree: x.txt and hs\y.txt, and the directory hs. The plural
    // stays even for 1.
    EXPECT_NE(question.find("\r\nIt holds 2 files and 1 subdirectories."), std::string::npos)
        << question;
    std::string text = del.BoxText("Delete");
    EXPECT_EQ(del.Exit(), 0u);
    EXPECT_EQ(Snapshot(Path(tree, "sub")), sub) << text;
    EXPECT_FALSE(Exists(Path(tree, "a.txt")));
    // Only a.txt, h.txt and s.txt are counted; the two files kept under sub are not.
    EXPECT_TRUE(HasLine(text, "3 files deleted")) << text;
}

TEST(ApiDelete, AFileThatCannotBeDeletedLetsTheUserGoOn)
{
    WriteSettings("");
    std::string dir = FreshDir("api_del4");
    MakeFile(Path(dir, "a.txt"), 1);
    MakeFile(Path(dir, "locked.txt"), 1);
    MakeFile(Path(dir, "z.txt"), 1);
    // Share mode 0 makes any other open of the file fail, deletion included, for as long as this
    // handle is open. It is therefore closed only after the command has ended.
    HANDLE held = CreateFileA(Path(dir, "locked.txt").c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    Command del(kBasicLibrary, "del -w0 " + dir + "\\*.txt");
    MsgBoxInfo info = del.Message("OK");
    // Here the text has the full word DELETE although del was typed.
    EXPECT_EQ(info.text, "Command DELETE: Cannot delete file " + Path(dir, "locked.txt") + ".");
    EXPECT_EQ(info.buttons, std::vector<std::string>({ "OK", "Cancel" }));
    std::string text = del.BoxText("Delete");
    EXPECT_EQ(del.Exit(), 0u);
    CloseHandle(held);
    EXPECT_TRUE(Exists(Path(dir, "locked.txt")));
    EXPECT_FALSE(Exists(Path(dir, "a.txt")));
    // Both neighbours must be gone, so the test holds whether the walk meets the locked file
    // before or after them.
    EXPECT_FALSE(Exists(Path(dir, "z.txt")));
    EXPECT_TRUE(HasLine(text, "2 files deleted")) << text;
}

enum DeleteKind { kPlainFile, kReadOnlyFile, kEmptyDirectory };

// One command to run; asks says whether a question is expected, and so also whether the entry
// survives, since the answer is No.
struct DeleteLevelCase {
    DeleteKind kind;
    int level;
    bool asks;
};

/* Which deletions each verify level asks about; No keeps the entry. */
TEST(ApiDelete, EachVerifyLevelAsksAboutItsKindsOfEntry)
{
    WriteSettings("");
    // Each kind stands at the lowest level that asks about it and at the next one down, which does
    // not: 3 and 2 for plain files, 2 and 1 for read-only files, 1 and 0 for directories.
    const DeleteLevelCase cases[] = {
        { kPlainFile, 3, true }, { kPlainFile, 2, false },
        { kReadOnlyFile, 2, true }, { kReadOnlyFile, 1, false },
        { kEmptyDirectory, 1, true }, { kEmptyDirectory, 0, false },
    };
    for (const DeleteLevelCase &c : cases) {
        std::string dir = FreshDir("api_dellevel");
        std::string entry = Path(dir, "entry");
        if (c.kind == kEmptyDirectory)
            MakeDir(entry);
        else
            MakeFile(entry, 1, c.kind == kReadOnlyFile ? FILE_ATTRIBUTE_READONLY : 0);
        // A directory needs -d, because without it the operand would stand for the files inside
        // and the empty directory would never come up.
        Command del(kBasicLibrary, std::string("del ") + (c.kind == kEmptyDirectory ? "-d " : "") + "-w" +
                    std::to_string(c.level) + " " + entry);
        // An empty string means that no question came.
        std::string question = del.Confirm("&No");
        EXPECT_EQ(!question.empty(), c.asks) << "kind " << c.kind << ", level " << c.level;
        del.BoxText("Delete");
        EXPECT_EQ(del.Exit(), 0u);
        EXPECT_EQ(Exists(entry), c.asks) << "kind " << c.kind << ", level " << c.level;
    }
}
