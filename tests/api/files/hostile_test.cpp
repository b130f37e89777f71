/*
 * The file commands under hostile input: every case compares the files of
 * its folder before and after the command, so that anything lost, cut or
 * left behind shows.
 */
#include <gtest/gtest.h>
#include <string.h>
#include <algorithm>
#include <vector>
#include "command.h"
#include "korvutil.h"

using namespace korvtest;

/* a.txt, b.txt, the read-only ro.txt and sub\c.txt. */
static std::string Hostile_Folder(const char *name)
{
    std::string dir = FreshDir(name);
    MakeFile(Path(dir, "a.txt"), 3);
    MakeFile(Path(dir, "b.txt"), 4);
    MakeFile(Path(dir, "ro.txt"), 5, FILE_ATTRIBUTE_READONLY);
    MakeDir(Path(dir, "sub"));
    MakeFile(Path(dir, "sub\\c.txt"), 6);
    return dir;
}

struct RefusalCase {
    const char *typed;
    const char *message;
    const char *report;     /* the display box that follows, or null: exit 1 */
};

/* Runs each command in the folder: its one message, then its report (exit
 * 0) or nothing (exit 1), and not a file changed. */
static void Hostile_ExpectRefusals(const std::string &dir, const RefusalCase *cases, size_t count)
{
    SetCurrentDirectoryA(dir.c_str());
    Tree before = Snapshot(dir);
    for (size_t i = 0; i < count; i++) {
        const RefusalCase &c = cases[i];
        Command command(kBasicLibrary, c.typed);
        EXPECT_EQ(command.Message().text, c.message) << c.typed;
        if (c.report) {
            std::string text = command.BoxText(c.report);
            EXPECT_EQ(CountOf(text, " to "), 0) << c.typed << "\n" << text;
        }
        EXPECT_EQ(command.Exit(), c.report ? 0u : 1u) << c.typed;
        EXPECT_EQ(Snapshot(dir), before) << c.typed;
    }
    SetCurrentDirectoryA("C:\\");
}

/* An empty operand never stands for "everything here". */
TEST(HostileOperand, AnEmptyOperandIsRefusedByEveryCommandThatTakesAPath)
{
    WriteSettings("");
    const RefusalCase cases[] = {
        { "del \"\"", "Command DEL: argument 1 may not be a null string.", nullptr },
        { "delete -w0 -d \"\"", "Command DELETE: argument 1 may not be a null string.", nullptr },
        { "copy -w0 \"\" x.txt", "Command COPY: argument 1 may not be a null string.", nullptr },
        { "copy -w0 a.txt \"\"", "Command COPY: argument 2 may not be a null string.", nullptr },
        { "move -w0 \"\" x.txt", "Command MOVE: argument 1 may not be a null string.", nullptr },
        { "move -w0 a.txt \"\"", "Command MOVE: argument 2 may not be a null string.", nullptr },
        { "rename -w0 \"\" x.txt", "Command RENAME: argument 1 may not be a null string.", nullptr },
        { "rename -w0 a.txt \"\"", "Command RENAME: argument 2 may not be a null string.", nullptr },
        { "attrib -r- \"\"", "Command ATTRIB: argument 1 may not be a null string.", nullptr },
        { "dir \"\"", "Command DIR: argument 1 may not be a null string.", nullptr },
        { "cd \"\"", "Command CD: argument 1 may not be a null string.", nullptr },
        { "md \"\"", "Command MD: argument 1 may not be a null string.", nullptr },
        { "rd \"\"", "Command RD: argument 1 may not be a null string.", nullptr },
    };
    Hostile_ExpectRefusals(Hostile_Folder("hostile_empty"), cases, sizeof cases / sizeof cases[0]);
}

/* Data written to a device is gone: NUL swallows it, CON and the ports are
 * not files at all.  Refused before any question, in any folder, with any
 * extension, also where the wild cards make the name. */
TEST(HostileTarget, ADeviceNameIsNeverACopyMoveOrRenameTarget)
{
    WriteSettings("");
    std::string dir = Hostile_Folder("hostile_device");
    MakeFile(Path(dir, "l.dat"), 2);
    std::string device = " is the name of a device, not of a file.";
    std::string copy = "Command COPY: " + dir, move = "Command MOVE: " + dir, rename = "Command RENAME: " + dir;
    const std::string messages[] = {
        move + "\\nul" + device, move + "\\NUL.txt" + device, copy + "\\sub\\CON" + device,
        copy + "\\aux.dat" + device, rename + "\\com1.txt" + device, copy + "\\nul.dat" + device,
        move + "\\lpt1" + device,
    };
    const RefusalCase cases[] = {
        { "move -w0 a.txt nul", messages[0].c_str(), nullptr },
        { "move a.txt NUL.txt", messages[1].c_str(), nullptr },
        { "copy -w0 a.txt sub\\CON", messages[2].c_str(), nullptr },
        { "copy -w3 a.txt aux.dat", messages[3].c_str(), nullptr },
        { "rename -w0 a.txt com1.txt", messages[4].c_str(), nullptr },
        { "copy -w0 ?.dat nu?.dat", messages[5].c_str(), "Copy" },      /* l.dat */
        { "move -w0 -d sub lpt1", messages[6].c_str(), nullptr },
    };
    Hostile_ExpectRefusals(dir, cases, sizeof cases / sizeof cases[0]);
}

/* A read-only target is replaced only when the user agreed: refused at
 * level 0, kept when the question is answered No, replaced after Yes. */
TEST(HostileTarget, AReadOnlyTargetIsReplacedOnlyWhenTheUserAgrees)
{
    WriteSettings("");
    const char *commands[] = { "copy", "move", "rename" };
    for (const char *name : commands) {
        std::string dir = FreshDir("hostile_readonly");
        std::string source = Path(dir, "x.txt"), target = Path(dir, "ro.txt");
        std::string title = name;
        title[0] = (char)toupper(title[0]);
        MakeFile(source, 3);
        WriteFileText(target, "old");
        SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY);
        Tree before = Snapshot(dir);

        Command refused(kBasicLibrary, std::string(name) + " -w0 " + source + " " + target);
        std::string message = refused.Message().text;
        EXPECT_NE(message.find(target), std::string::npos) << name << ": " << message;
        EXPECT_EQ(message.find("Copied"), std::string::npos) << name << ": " << message;
        refused.BoxText(title.c_str());
        EXPECT_EQ(refused.Exit(), 0u);
        EXPECT_EQ(Snapshot(dir), before) << name << " -w0";

        Command declined(kBasicLibrary, std::string(name) + " -w1 " + source + " " + target);
        EXPECT_NE(declined.Confirm("&No").find("ro.txt"), std::string::npos) << name;
        declined.BoxText(title.c_str());
        EXPECT_EQ(Snapshot(dir), before) << name << " answered No";

        Command agreed(kBasicLibrary, std::string(name) + " -w1 " + source + " " + target);
        EXPECT_NE(agreed.Confirm("&Yes").find("ro.txt"), std::string::npos) << name;
        std::string text = agreed.BoxText(title.c_str());
        EXPECT_EQ(agreed.Exit(), 0u);
        EXPECT_EQ(ReadFileText(target), "xxx") << name << "\n" << text;
        EXPECT_EQ(Exists(source), std::string(name) == "copy") << name;
        /* Nothing else is left beside it. */
        EXPECT_EQ(Snapshot(dir).size(), std::string(name) == "copy" ? 2u : 1u) << name;
    }
}

/* The old target stays whole until the new one is complete: the copy is
 * written beside it and only then takes its place. */
TEST(HostileOverwrite, CancellingACopyOverAFileLeavesTheOldFileAsItWas)
{
    WriteSettings("");
    std::string dir = FreshDir("hostile_cancel");
    std::string source = Path(dir, "big.bin"), target = Path(dir, "old.bin");
    MakeFile(source, 8 << 20);
    WriteFileText(target, "the old file");
    Tree before = Snapshot(dir);
    Command copy(kBasicLibrary, "copy " + source + " " + target);
    HWND cancelBox = copy.CancelBox("Copy");
    ASSERT_NE(cancelBox, nullptr);
    /* Cancel is pressed while the question is up; the copy sees it after
     * its first block. */
    ASSERT_NE(copy.WaitConfirmBox(), nullptr);
    ASSERT_TRUE(PressButton(cancelBox, "Cancel"));
    EXPECT_NE(copy.Confirm("&Yes").find("over existing file"), std::string::npos);
    std::string text = copy.BoxText("Copy");
    EXPECT_EQ(copy.Exit(), 0u);
    /* A cancelled run says so; no count that reads as complete. */
    EXPECT_TRUE(HasLine(text, "Cancelled after 0 files")) << text;
    EXPECT_EQ(Snapshot(dir), before);
}

/* A full disk: the new file cannot be completed, and the old one is kept
 * whole; the message gives the system's reason. */
TEST(HostileOverwrite, AFullDiskKeepsTheOldFileAndNamesTheReason)
{
    WriteSettings("");
    std::string disk = SmallDisk();
    ASSERT_FALSE(disk.empty()) << "KORV_SMALLDISK is not set: scripts/peers/smalldisk.sh did not run";
    std::string source = Path(FreshDir("hostile_full"), "big.bin");
    MakeFile(source, 3 << 20);
    std::string full = disk + "\\full";
    RemoveDirectoryA(full.c_str());
    for (const char *name : { "old.bin", "new.bin", "kept.txt" })
        DeleteFileA(Path(full, name).c_str());
    MakeDir(full);
    MakeFile(Path(full, "old.bin"), 300 << 10);
    MakeFile(Path(full, "kept.txt"), 5, FILE_ATTRIBUTE_HIDDEN);
    Tree before = Snapshot(full);

    struct FullCase {
        std::string typed, message, report;
    };
    const FullCase cases[] = {
        { "copy -w0 " + source + " " + Path(full, "old.bin"), "Error writing to file " + Path(full, "old.bin") + ":\r\n", "Copy" },
        { "copy -w0 " + source + " " + Path(full, "new.bin"), "Error writing to file " + Path(full, "new.bin") + ":\r\n", "Copy" },
        { "move -w0 " + source + " " + Path(full, "old.bin"), "Command MOVE: Disk full writing to " + Path(full, "old.bin") + ".", "Move" },
    };
    for (const FullCase &c : cases) {
        Command command(kBasicLibrary, c.typed);
        std::string message = command.Message().text;
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << c.typed << "\n" << message;
        if (c.report == "Copy") {
            /* The system's reason, never the run-time's "Success." */
            EXPECT_GT(message.size(), c.message.size() + 4) << message;
            EXPECT_EQ(message.find("Success"), std::string::npos) << message;
            EXPECT_EQ(message.find("completed successfully"), std::string::npos) << message;
        }
        std::string text = command.BoxText(c.report.c_str());
        EXPECT_EQ(command.Exit(), 0u);
        EXPECT_EQ(Snapshot(full), before) << c.typed << "\n" << text;
        EXPECT_EQ(ReadFileText(source).size(), (size_t)(3 << 20)) << "the source is kept";
    }
    /* The utility library's copy, which other libraries use, alike. */
    EXPECT_EQ(UtilsCopyFile(Path(full, "old.bin").c_str(), source.c_str(), 1, NULL, NULL), 0);
    EXPECT_EQ(Snapshot(full), before) << "UtilsCopyFile";
}

struct DirectoryCase {
    std::string typed, message;
    DWORD exit;
};

/* cd, md and rd keep to the 255-character rule, for the operand and for
 * the path it makes with the current directory; a device is no directory. */
TEST(HostileDirectory, CdMdAndRdKeepToThePathLimitAndCreateNoDevice)
{
    WriteSettings("");
    std::string dir = FreshDir("hostile_long");
    /* A current directory of 250 characters, made a part at a time. */
    std::string deep = dir;
    while (deep.size() < 250) {
        deep = Path(deep, std::string(std::min<size_t>(60, 249 - deep.size()), 'd'));
        CreateDirectoryA(deep.c_str(), NULL);
    }
    ASSERT_TRUE((Attributes(deep) != INVALID_FILE_ATTRIBUTES && (Attributes(deep) & FILE_ATTRIBUTE_DIRECTORY))) << deep;
    std::string long256 = "C:\\" + std::string(253, 'a'), long260 = "C:\\" + std::string(257, 'b');
    std::string tooLong = ": A path would be longer than 255 characters: ";
    const DirectoryCase cases[] = {
        { "md " + long256, "Command MD" + tooLong + long256, 1 },
        { "mkdir " + long260, "Command MKDIR" + tooLong + long260, 1 },
        { "cd " + long256, "Command CD" + tooLong + long256, 1 },
        { "rd " + long260, "Command RD" + tooLong + long260, 1 },
        { "md relative.dir", "Command MD" + tooLong + "relative.dir", 1 },
        { "md nul", "Cannot create directory \"nul\"", 1001 },
        { "md com1", "Cannot create directory \"com1\"", 1001 },
    };
    SetCurrentDirectoryA(deep.c_str());
    Tree before = Snapshot(dir);
    for (const DirectoryCase &c : cases) {
        Command command(kBasicLibrary, c.typed);
        /* Messages hold 255 characters. */
        EXPECT_EQ(command.Message().text, c.message.substr(0, 255)) << c.typed;
        EXPECT_EQ(command.Exit(), c.exit) << c.typed;
        EXPECT_EQ(Snapshot(dir), before) << c.typed;
        char current[MAX_PATH] = "";
        GetCurrentDirectoryA(sizeof current, current);
        EXPECT_EQ(std::string(current), deep) << c.typed;
    }
    SetCurrentDirectoryA("C:\\");
}

/* A tree written inside itself would meet its own copies until the path
 * limit: refused before anything is written, however the paths are spelt
 * (folders are told apart by identity, not by their names). */
TEST(HostileTree, ATreeIsNeverCopiedOrMovedIntoItself)
{
    WriteSettings("");
    std::string dir = FreshDir("hostile_tree");
    /* "Source tree" for its short name. */
    std::string s = MakeTree(dir, "S"), spaced = MakeTree(dir, "Source tree");
    char shortName[MAX_PATH] = "";
    ASSERT_GT(GetShortPathNameA(spaced.c_str(), shortName, sizeof shortName), 0u);
    ASSERT_NE(strchr(shortName, '~'), nullptr) << shortName;
    std::string lower = dir + "\\s";
    struct TreeCase {
        std::string typed, message;
    };
    std::string inside = ": the target lies inside the source.";
    const TreeCase cases[] = {
        /* Into an existing directory the tree goes below it, as its namesake. */
        { "copy -d " + s + " " + s + "\\sub", "Command COPY: Cannot copy " + s + " into " + s + "\\sub\\S" + inside },
        { "copy " + s + " " + s, "Command COPY: Cannot copy " + s + " into " + s + "\\S" + inside },
        { "move " + s + " " + s + "\\sub\\new", "Command MOVE: Cannot move " + s + " into " + s + "\\sub\\new" + inside },
        { "copy -d " + lower + "\\*.* " + s + "\\SUB\\new",
          "Command COPY: Cannot copy " + lower + "\\*.* into " + s + "\\SUB\\new" + inside },
        { "move -w0 " + s + "\\. " + s + "\\sub\\..\\x", "Command MOVE: Cannot move " + s + " into " + s + "\\x" + inside },
        /* The same folder through Z:, the Unix root. */
        { "copy -d " + ZSpelling(s) + " " + s + "\\sub",
          "Command COPY: Cannot copy " + ZSpelling(s) + " into " + s + "\\sub\\S" + inside },
        { "move \"" + spaced + "\" " + shortName + "\\sub\\x",
          "Command MOVE: Cannot move " + spaced + " into " + shortName + "\\sub\\x" + inside },
        { std::string("copy ") + shortName + " \"" + spaced + "\\sub\"",
          "Command COPY: Cannot copy " + std::string(shortName) + " into " + spaced + "\\sub\\" +
          std::string(strrchr(shortName, '\\') + 1) + inside },
    };
    Tree before = Snapshot(dir);
    for (const TreeCase &c : cases) {
        Command command(kBasicLibrary, c.typed);
        EXPECT_EQ(command.Message().text, c.message.substr(0, 255)) << c.typed;
        EXPECT_EQ(command.Exit(), 1u) << c.typed;
        EXPECT_EQ(Snapshot(dir), before) << c.typed;
    }
    /* A name that only begins like the source is beside it, not inside. */
    Command beside(kBasicLibrary, "copy " + s + " " + s + "2");
    std::string text = beside.BoxText("Copy");
    EXPECT_TRUE(HasLine(text, "2 files copied.")) << text;
}

/* The target is the name to use where it has no wild cards; a name made
 * too long by the wild cards gets the length message, not a mismatch. */
TEST(HostileTarget, ATargetWithoutWildCardsIsTheNameToUse)
{
    WriteSettings("");
    std::string dir = FreshDir("hostile_names");
    for (const char *name : { "README", "NOTES", "LIST", "a.txt" })
        WriteFileText(Path(dir, name), name);
    SetCurrentDirectoryA(dir.c_str());
    struct NameCase {
        std::string typed, title, made, from;
    };
    const NameCase cases[] = {
        { "copy -w0 README readme.txt", "Copy", "readme.txt", "README" },
        { "move -w0 NOTES notes.txt", "Move", "notes.txt", "NOTES" },
        { "rename -w0 LIST list.txt", "Rename", "list.txt", "LIST" },
        { "copy -w0 a.txt \\\\?\\" + Path(dir, "b.txt"), "Copy", "b.txt", "a.txt" },
    };
    for (const NameCase &c : cases) {
        Command command(kBasicLibrary, c.typed);
        std::string text = command.BoxText(c.title.c_str());
        EXPECT_EQ(command.Exit(), 0u) << c.typed;
        EXPECT_EQ(ReadFileText(Path(dir, c.made)), c.from) << c.typed << "\n" << text;
        EXPECT_EQ(CountOf(text, "wild card"), 0) << text;
    }
    std::string longTarget = Path(dir, std::string(220, 'n') + "*.txt");
    Command tooLong(kBasicLibrary, "copy -w0 *.txt " + longTarget);
    std::string message = tooLong.Message().text;
    EXPECT_EQ(message.rfind("Command COPY: A path would be longer than 255 characters: " + dir, 0), 0u) << message;
    tooLong.BoxText("Copy");
    SetCurrentDirectoryA("C:\\");
}

/* Reports name the real paths: "." and ".." are resolved first. */
TEST(HostileOperand, DotAndDotDotAreResolvedBeforeTheReport)
{
    WriteSettings("");
    std::string dir = Hostile_Folder("hostile_dots");
    SetCurrentDirectoryA(dir.c_str());
    Command del(kBasicLibrary, "del -d -w0 sub\\.");
    std::string text = del.BoxText("Delete");
    EXPECT_EQ(text.rfind("Deleting " + Path(dir, "sub") + "\r\n", 0), 0u) << text;
    EXPECT_TRUE(HasLine(text, "Deleted " + Path(dir, "sub\\c.txt"))) << text;
    EXPECT_TRUE(HasLine(text, "Removed " + Path(dir, "sub"))) << text;
    EXPECT_EQ(CountOf(text, "sub\\sub"), 0) << text;
    EXPECT_FALSE(Exists(Path(dir, "sub")));
    EXPECT_TRUE(Exists(Path(dir, "a.txt")));

    Command attrib(kBasicLibrary, "attrib sub\\..\\a.txt");
    text = attrib.BoxText("Attribute");
    EXPECT_EQ(text.rfind("Attributes of\r\n" + Path(dir, "a.txt") + "\r\n", 0), 0u) << text;
    SetCurrentDirectoryA("C:\\");
}

/* Locked files: a delete that fails puts back the attributes it cleared,
 * and a file that is there but cannot be opened is not "not found". */
TEST(HostileLocked, ALockedFileKeepsItsAttributesAndIsNamedWithTheSystemsReason)
{
    WriteSettings("");
    std::string dir = Hostile_Folder("hostile_locked");
    std::string ro = Path(dir, "ro.txt"), source = Path(dir, "a.txt");
    Tree before = Snapshot(dir);
    std::vector<HANDLE> held;
    for (const std::string &path : { ro, source }) {
        held.push_back(CreateFileA(path.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL));
        ASSERT_NE(held.back(), INVALID_HANDLE_VALUE) << path;
    }

    Command del(kBasicLibrary, "del -w0 " + ro);
    EXPECT_EQ(del.Message("OK").text, "Command DELETE: Cannot delete file " + ro + ".");
    std::string text = del.BoxText("Delete");
    EXPECT_TRUE(HasLine(text, "0 files deleted")) << text;
    EXPECT_TRUE(Attributes(ro) & FILE_ATTRIBUTE_READONLY);

    Command move(kBasicLibrary, "move -w0 " + source + " " + Path(dir, "moved.txt"));
    std::string message = move.Message().text;
    EXPECT_EQ(message.rfind("Cannot open file " + source + ":\r\n", 0), 0u) << message;
    EXPECT_GT(message.size(), ("Cannot open file " + source + ":\r\n").size()) << message;
    move.BoxText("Move");

    for (HANDLE h : held)
        CloseHandle(h);
    EXPECT_EQ(Snapshot(dir), before);
}

/* A path that does not fit 255 characters is shown once and skipped; the
 * walk goes on with the rest, and the summary says how many were skipped. */
TEST(HostileTree, APathTooLongIsSkippedOnceAndTheSummarySaysSo)
{
    WriteSettings("");
    struct LongCase {
        std::string typed, pattern, title, count;
    };
    const LongCase cases[] = {
        { "del -d -w0 ", "\\*.txt", "Delete", "1 files deleted" },
        { "attrib -d -h+ ", "\\*.*", "Attribute", "" },
        { "copy -d -w0 ", "", "Copy", "1 files copied." },
    };
    int folder = 0;
    for (const LongCase &c : cases) {
        std::string dir = FreshDir("hostile_skip" + std::to_string(folder++));
        /* A folder of 240 characters holding two names that take it past
         * 255, made through the wide calls, and one short file. */
        std::string deep = Path(dir, "T");
        MakeDir(deep);
        MakeFile(Path(deep, "ok.txt"), 2);
        std::string inner = Path(deep, std::string(236 - deep.size(), 'd'));
        MakeDir(inner);
        for (const char *name : { "a-name-that-does-not-fit.txt", "another-name-too-long.txt" }) {
            std::wstring wide = L"\\\\?\\";
            for (char ch : Path(inner, name))
                wide += (wchar_t)ch;
            HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL);
            ASSERT_NE(file, INVALID_HANDLE_VALUE) << name;
            CloseHandle(file);
        }
        std::string typed =
            c.typed + deep + c.pattern + (c.title == "Copy" ? " " + Path(dir, "C") : "");
        Command command(kBasicLibrary, typed);
        std::vector<std::string> texts;
        EXPECT_EQ(command.MessagesUntilBox(c.title.c_str(), &texts), 1) << typed;
        if (!texts.empty()) {
            EXPECT_NE(texts[0].find("A path would be longer than 255 characters"),
                      std::string::npos)
                << texts[0];
        }
        std::string text = command.BoxText(c.title.c_str());
        EXPECT_EQ(command.Exit(), 0u) << typed;
        EXPECT_TRUE(HasLine(text, "2 paths were too long and were skipped")) << typed << "\n"
                                                                             << text;
        if (!c.count.empty()) {
            EXPECT_TRUE(HasLine(text, c.count)) << typed << "\n" << text;
        }
    }
}
