/*
 * Runs the rename command with wild cards, at the verify levels, over existing targets and onto
 * another drive, and checks its questions, its report and the files left behind. Each test builds
 * a folder, starts a Command, answers its message or question, and only then takes the report box
 * and exit code, mostly through Rename_Report. Several tests run commands in sequence on the same
 * folder, so a later command depends on the names the earlier ones left. Content is told apart by
 * length, as MakeFile fills a file with as many x characters as its size.
 */
#include <gtest/gtest.h>
#include "command.h"

using namespace korvtest;

// A refused or declined rename also exits with 0, so callers tell success from failure by the text
// and the files. Callers that ignore the text still need the call for its exit check.
static std::string Rename_Report(Command &command)
{
    std::string text = command.BoxText("Rename");
    EXPECT_EQ(command.Exit(), 0u);
    return text;
}

TEST(ApiRename, WildCardsRenameEveryMatchSubdirectoriesFirst)
{
    WriteSettings("");
    std::string dir = FreshDir("api_rename");
    MakeFile(Path(dir, "a.txt"), 1);
    MakeFile(Path(dir, "b.txt"), 1);
    MakeFile(Path(dir, "c.dat"), 1);
    MakeDir(Path(dir, "sub"));
    MakeFile(Path(dir, "sub\\d.txt"), 1);

    // Without -d only the top folder is searched: a.txt and b.txt match, c.dat does not, and
    // sub\d.txt must keep its name.
    Command flat(kBasicLibrary, "rename " + dir + "\\*.txt " + dir + "\\*.bak");
    std::string text = Rename_Report(flat);
    EXPECT_TRUE(Exists(Path(dir, "a.bak")) && Exists(Path(dir, "b.bak")) && Exists(Path(dir, "c.dat")));
    EXPECT_TRUE(Exists(Path(dir, "sub\\d.txt")));
    EXPECT_TRUE(HasLine(text, "2 files renamed.")) << text;

    Command tree(kBasicLibrary, "rename -d " + dir + "\\*.bak " + dir + "\\*.old");
    text = Rename_Report(tree);
    // The top folder has no .txt files left by now, as a and b went from .txt to .bak to .old, so
    // sub\d.txt is the one match.
    Command deep(kBasicLibrary, "rename -d " + dir + "\\*.txt " + dir + "\\*.old");
    text = Rename_Report(deep);
    // The target pattern names the top folder, yet the file stays in sub: with -d the new name is
    // applied in the folder where the match was found.
    EXPECT_TRUE(Exists(Path(dir, "sub\\d.old"))) << text;
    EXPECT_TRUE(Exists(Path(dir, "a.old")));
}

/* "*" matches "." and "..", which are never renamed. */
TEST(ApiRename, StarToStarNeverTouchesDotOrDotDot)
{
    WriteSettings("");
    std::string dir = FreshDir("api_renamedots");
    MakeFile(Path(dir, "a"), 1);
    MakeDir(Path(dir, "sub"));
    MakeFile(Path(dir, "sub\\b"), 1);
    // Each name maps to itself, so every target already exists; -w0 keeps that from raising a
    // question per file.
    Command rename(kBasicLibrary, "rename -d -w0 " + dir + "\\* " + dir + "\\*");
    std::string text = Rename_Report(rename);
    // A dot entry would show as a path ending in "\." or "\..", followed by a space in the middle
    // of a line or by a line break at its end. Both positions are searched for both names.
    EXPECT_EQ(CountOf(text, "\\. "), 0) << text;
    EXPECT_EQ(CountOf(text, "\\.. "), 0) << text;
    EXPECT_EQ(CountOf(text, "\\.\r\n"), 0) << text;
    EXPECT_EQ(CountOf(text, "\\..\r\n"), 0) << text;
    // The three are a, sub and sub\b: a directory counts as a renamed file here.
    EXPECT_TRUE(HasLine(text, "3 files renamed.")) << text;
    EXPECT_TRUE(Exists(Path(dir, "sub\\b")));
}

TEST(ApiRename, DefaultLevelAsksOnlyAboutSpecialFilesDirectoriesAndExistingTargets)
{
    WriteSettings("");
    std::string dir = FreshDir("api_renameask");
    MakeFile(Path(dir, "a.txt"), 1);
    MakeFile(Path(dir, "ro.txt"), 1, FILE_ATTRIBUTE_READONLY);
    MakeDir(Path(dir, "sub"));

    Command plain(kBasicLibrary, "rename " + Path(dir, "a.txt") + " " + Path(dir, "b.txt"));
    EXPECT_EQ(plain.Confirm("&Yes"), "");
    Rename_Report(plain);
    EXPECT_TRUE(Exists(Path(dir, "b.txt")));

    Command special(kBasicLibrary, "rename " + Path(dir, "ro.txt") + " " + Path(dir, "r2.txt"));
    std::string question = special.Confirm("&No");
    EXPECT_EQ(question.rfind("Rename\r\nro.txt\r\n", 0), 0u) << question;
    EXPECT_NE(question.find("to\r\n" + Path(dir, "r2.txt")), std::string::npos) << question;
    std::string text = Rename_Report(special);
    EXPECT_TRUE(Exists(Path(dir, "ro.txt")));
    EXPECT_NE(text.find("No files renamed"), std::string::npos) << text;

    // An existing directory as target is refused with a message, not asked about, and b.txt is not
    // put inside it.
    Command onto(kBasicLibrary, "rename " + Path(dir, "b.txt") + " " + Path(dir, "sub"));
    EXPECT_EQ(onto.Message().text, "Cannot rename " + Path(dir, "b.txt") + " because the directory " +
                                   Path(dir, "sub") + " already exists.");
    Rename_Report(onto);
    EXPECT_TRUE(Exists(Path(dir, "b.txt")));
}

TEST(ApiRename, OverAnExistingFileReplacesItAndAFailedRenameKeepsIt)
{
    WriteSettings("");
    std::string dir = FreshDir("api_renameover");
    std::string a = Path(dir, "a.txt"), b = Path(dir, "b.txt");
    MakeFile(a, 5);
    MakeFile(b, 1);
    /* While a.txt is open without sharing the move fails. */
    HANDLE held = CreateFileA(a.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    // The open handle is what makes the next rename fail; without it the test would show nothing
    // about a failed rename.
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    Command failing(kBasicLibrary, "rename -w0 " + a + " " + b);
    EXPECT_EQ(failing.Message().text, "Cannot rename " + a + " to " + b);
    Rename_Report(failing);
    // Has to come before the second rename, which would otherwise fail for the same reason.
    CloseHandle(held);
    // Still the single byte of the old b.txt, so the target was not given up before the move was
    // known to work.
    EXPECT_EQ(ReadFileText(b), "x");

    Command asked(kBasicLibrary, "rename " + a + " " + b);
    std::string question = asked.Confirm("&Yes");
    EXPECT_NE(question.find("over existing file\r\nb.txt\r\n"), std::string::npos) << question;
    // The folder appears once for the source and once for the target, although both are the same
    // here.
    EXPECT_EQ(CountOf(question, "\r\nin " + dir + "\r\n"), 2)
        << "both files' folders: " << question;
    Rename_Report(asked);
    EXPECT_FALSE(Exists(a));
    EXPECT_EQ(ReadFileText(b), "xxxxx");
}

/* Onto another drive the file is copied: beside an existing target, which
 * stays exactly as it was when the copy does not fit, and the source is
 * removed only once the new file is in place. */
TEST(ApiRename, OntoAnotherDriveTheOldFileStaysUntilTheNewOneIsComplete)
{
    WriteSettings("");
    std::string disk = SmallDisk();
    ASSERT_FALSE(disk.empty())
        << "KORV_SMALLDISK is not set: scripts/peers/smalldisk.sh did not run";
    std::string dir = FreshDir("api_renamedrive");
    std::string big = Path(dir, "big.bin"), small = Path(dir, "small.txt");
    // 800 << 10 is 819200 bytes, which must be more than the small disk has free while the 300 KB
    // old file is still on it.
    MakeFile(big, 800 << 10);
    MakeFile(small, 7, FILE_ATTRIBUTE_READONLY);
    std::string drive = disk + "\\renamedrive", old = Path(drive, "old.bin");
    // Clears what an earlier run left. The file goes first, because RemoveDirectoryA only removes
    // an empty directory.
    DeleteFileA(old.c_str());
    RemoveDirectoryA(drive.c_str());
    MakeDir(drive);
    MakeFile(old, 300 << 10);
    Tree before = Snapshot(drive);

    Command failing(kBasicLibrary, "rename -w0 " + big + " " + old);
    EXPECT_EQ(failing.Message().text, "Cannot rename " + big + " to " + old);
    std::string text = failing.BoxText("Rename");
    EXPECT_EQ(failing.Exit(), 0u);
    EXPECT_EQ(Snapshot(drive), before) << text;
    EXPECT_EQ(ReadFileText(big).size(), (size_t)(800 << 10));
    EXPECT_TRUE(HasLine(text, "No files renamed")) << text;

    // Read before the rename, since the source is gone afterwards and there would be nothing to
    // compare with.
    FILETIME written = WriteTime(small);
    Command done(kBasicLibrary, "rename -w0 " + small + " " + old);
    text = done.BoxText("Rename");
    EXPECT_EQ(done.Exit(), 0u);
    EXPECT_TRUE(HasLine(text, "Renamed " + small + " to " + old)) << text;
    EXPECT_FALSE(Exists(small));
    EXPECT_EQ(ReadFileText(old), "xxxxxxx");
    // Across drives the attribute and the write time have to be carried over to the new file, so
    // both are checked.
    EXPECT_EQ(Attributes(old) & FILE_ATTRIBUTE_READONLY, (DWORD)FILE_ATTRIBUTE_READONLY);
    FILETIME carried = WriteTime(old);
    EXPECT_EQ(CompareFileTime(&written, &carried), 0);
    EXPECT_EQ(Snapshot(drive).size(), 1u) << "nothing left beside the target";
    // DeleteFileA fails on a read-only file, so the clearing at the start of the next run depends
    // on this.
    SetFileAttributesA(old.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Ordered so that 4 minus the value is the lowest level that asks: kPlain (0) asks from 4,
// kOverExisting (3) from 1.
enum RenameKind { kPlain, kReadOnly, kDirectory, kOverExisting };

struct LevelCase {
    RenameKind kind;
    int level;
    bool asks;
};

/* Which renames each verify level asks about: the higher the level, the
 * more kinds. */
TEST(ApiRename, EachVerifyLevelAsksAboutItsKindsOfRename)
{
    WriteSettings("");
    // Each kind is tried at the lowest level that asks and at the one just below, so a limit
    // shifted by one either way fails a case.
    const LevelCase cases[] = {
        { kPlain, 4, true }, { kPlain, 3, false },
        { kReadOnly, 3, true }, { kReadOnly, 2, false },
        { kDirectory, 2, true }, { kDirectory, 1, false },
        { kOverExisting, 1, true }, { kOverExisting, 0, false },
    };
    for (const LevelCase &c : cases) {
        std::string dir = FreshDir("api_renamelevel");
        std::string source = Path(dir, "from"), target = Path(dir, "to");
        if (c.kind == kDirectory)
            MakeDir(source);
        else
            MakeFile(source, 1, c.kind == kReadOnly ? FILE_ATTRIBUTE_READONLY : 0);
        if (c.kind == kOverExisting)
            MakeFile(target, 2);
        /* A directory is renamed only with -d. */
        Command rename(kBasicLibrary, std::string("rename ") + (c.kind == kDirectory ? "-d " : "") + "-w" +
                       std::to_string(c.level) + " " + source + " " + target);
        // Also called where no question is expected: an empty result then means none came, and
        // otherwise Yes lets the rename go ahead.
        std::string question = rename.Confirm("&Yes");
        EXPECT_EQ(!question.empty(), c.asks) << "kind " << c.kind << ", level " << c.level;
        Rename_Report(rename);
        // For kOverExisting the target was there from the start, so the missing source is the real
        // sign that the rename took place.
        EXPECT_TRUE(Exists(target) && !Exists(source)) << "kind " << c.kind << ", level " << c.level;
    }
}
