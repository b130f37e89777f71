#include <gtest/gtest.h>
#include "command.h"

using namespace korvtest;

/* The folders S, holding the named files of the size, and T, empty. */
static void Copy_Folders(const std::string &s, const std::string &t,
                         std::initializer_list<const char *> names, size_t size)
{
    MakeDir(s);
    MakeDir(t);
    for (const char *name : names)
        MakeFile(Path(s, name), size);
}

static std::string Copy_Report(Command &command)
{
    std::string text = command.BoxText("Copy");
    EXPECT_EQ(command.Exit(), 0u);
    return text;
}

TEST(ApiCopy, AFileOntoItselfIsRefusedHoweverItIsSpelt)
{
    WriteSettings("");
    std::string dir = FreshDir("api_copyself");
    MakeFile(Path(dir, "a.txt"), 10);
    SetCurrentDirectoryA(dir.c_str());
    for (const char *typed : { "copy a.txt", "copy A.TXT a.txt" }) {
        Command copy(kBasicLibrary, typed);
        EXPECT_EQ(copy.Message().text, "Command COPY: Cannot copy the file " + Path(dir, "a.txt") + " to itself.")
            << typed;
        EXPECT_NE(Copy_Report(copy).find("No files copied"), std::string::npos) << typed;
        EXPECT_EQ(ReadFileText(Path(dir, "a.txt")), std::string(10, 'x'));
    }
}

TEST(ApiCopy, ADirectoryOntoANewNameAndIntoAnExistingDirectory)
{
    WriteSettings("");
    std::string dir = FreshDir("api_copytree");
    std::string a = MakeTree(dir, "A"), b = Path(dir, "B");

    Command fresh(kBasicLibrary, "copy " + a + " " + b);
    std::string text = Copy_Report(fresh);
    EXPECT_EQ(ReadFileText(Path(b, "f.txt")), "xxx");
    EXPECT_EQ(ReadFileText(Path(b, "sub\\g.txt")), "xxxx");
    EXPECT_TRUE(Exists(Path(a, "sub\\g.txt")));
    EXPECT_EQ(text.rfind("Copying from:\r\n" + a + "\r\nto:\r\n" + b + "\r\n\r\n", 0), 0u) << text;
    EXPECT_TRUE(HasLine(text, "Creating directory")) << text;
    EXPECT_TRUE(HasLine(text, "Copied " + Path(a, "sub\\g.txt") + " to " + Path(b, "sub\\g.txt"))) << text;
    EXPECT_TRUE(HasLine(text, "2 files copied.")) << text;

    Command into(kBasicLibrary, "copy " + a + " " + b);
    text = Copy_Report(into);
    EXPECT_EQ(ReadFileText(Path(b, "A\\sub\\g.txt")), "xxxx") << text;
    EXPECT_TRUE(HasLine(text, "2 files copied.")) << text;
}

TEST(ApiCopy, HiddenFilesAndSubdirectoriesNeedTheirSwitches)
{
    WriteSettings("");
    std::string dir = FreshDir("api_copyfilter");
    std::string a = MakeTree(dir, "A"), b = Path(dir, "B");
    MakeFile(Path(a, "h.txt"), 1, FILE_ATTRIBUTE_HIDDEN);
    MakeDir(b);
    Command plain(kBasicLibrary, "copy " + a + "\\*.* " + b);
    Copy_Report(plain);
    EXPECT_TRUE(Exists(Path(b, "f.txt")));
    EXPECT_FALSE(Exists(Path(b, "h.txt")));
    EXPECT_FALSE(Exists(Path(b, "sub")));

    Command all(kBasicLibrary, "copy -d -h -w0 " + a + "\\*.* " + b);
    Copy_Report(all);
    EXPECT_TRUE(Attributes(Path(b, "h.txt")) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_TRUE(Exists(Path(b, "sub\\g.txt")));
}

TEST(ApiCopy, AReadOnlyCopyKeepsItsAttributeAndLastWriteTime)
{
    WriteSettings("");
    std::string dir = FreshDir("api_copyro");
    std::string source = Path(dir, "ro.txt"), target = Path(dir, "copy.txt");
    MakeFile(source, 100);
    SYSTEMTIME old = { 1998, 3, 0, 5, 9, 7, 3, 0 };
    FILETIME when;
    SystemTimeToFileTime(&old, &when);
    HANDLE file = CreateFileA(source.c_str(), GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    SetFileTime(file, NULL, NULL, &when);
    CloseHandle(file);
    SetFileAttributesA(source.c_str(), FILE_ATTRIBUTE_READONLY);

    Command copy(kBasicLibrary, "copy " + source + " " + target);
    std::string text = Copy_Report(copy);
    EXPECT_TRUE(HasLine(text, "1 files copied.")) << text;
    EXPECT_TRUE(Attributes(target) & FILE_ATTRIBUTE_READONLY);
    FILETIME copied = WriteTime(target);
    EXPECT_EQ(CompareFileTime(&copied, &when), 0);
    EXPECT_EQ(ReadFileText(target), std::string(100, 'x'));
}

/* Default level 2: new files go without a word, existing ones are asked
 * about; "Yes to &All" ends the questions except for read-only targets. */
TEST(ApiCopy, QuestionsOnlyForExistingTargetsUntilYesToAll)
{
    WriteSettings("");
    std::string dir = FreshDir("api_copyask");
    std::string s = Path(dir, "S"), t = Path(dir, "T");
    Copy_Folders(s, t, { "a.txt", "b.txt", "c.txt", "new.txt", "r.txt" }, 5);
    for (const char *name : { "a.txt", "b.txt", "c.txt" })
        MakeFile(Path(t, name), 1);
    MakeFile(Path(t, "r.txt"), 1, FILE_ATTRIBUTE_READONLY);

    Command copy(kBasicLibrary, "copy " + s + "\\*.txt " + t);
    std::string first = copy.Confirm("Yes to &All");
    EXPECT_EQ(first.rfind("Copy\r\n", 0), 0u) << first;
    EXPECT_NE(first.find("over existing file\r\n"), std::string::npos) << first;
    EXPECT_EQ(CountOf(first, "new.txt"), 0) << first;
    /* Both files are named with their folders. */
    EXPECT_NE(first.find("\r\nin " + s + "\r\nover existing file\r\n"), std::string::npos) << first;
    EXPECT_NE(first.find("\r\nin " + t + "\r\n"), std::string::npos) << first;
    /* At most the read-only target is asked about once more. */
    std::string second = copy.Confirm("&Yes");
    if (!second.empty()) {
        EXPECT_NE(second.find("r.txt"), std::string::npos) << second;
    }
    EXPECT_EQ(copy.Confirm("&Yes"), "");
    std::string text = Copy_Report(copy);
    for (const char *name : { "a.txt", "b.txt", "c.txt", "new.txt" })
        EXPECT_EQ(ReadFileText(Path(t, name)), "xxxxx") << name << "\n" << text;
}

TEST(ApiCopy, CancellingAFileCopyLeavesNoPartialTarget)
{
    WriteSettings("");
    std::string dir = FreshDir("api_copycancel");
    std::string source = Path(dir, "big.bin"), target = Path(dir, "copy.bin");
    MakeFile(source, 256 * 1024);
    Command copy(kBasicLibrary, "copy -w3 " + source + " " + target);
    HWND cancelBox = copy.CancelBox("Copy");
    ASSERT_NE(cancelBox, nullptr);
    /* Cancel is pressed while the question is up (the click reaches the
     * box through the question's modal loop); the copy sees it after its
     * first block. */
    ASSERT_NE(copy.WaitConfirmBox(), nullptr);
    ASSERT_TRUE(PressButton(cancelBox, "Cancel"));
    EXPECT_EQ(copy.Confirm("&Yes").rfind("Copy\r\n", 0), 0u);
    std::string text = Copy_Report(copy);
    EXPECT_FALSE(Exists(target)) << text;
    EXPECT_TRUE(HasLine(text, "Cancelled after 0 files")) << text;
}

struct StopCase {
    const char *settings;
    const char *switches;
    int failures;
};

/* Every target is held open, so every file fails: stop on error shows the
 * first failure and ends the walk; -e (or CopyError=0) goes on to the end. */
TEST(ApiCopy, StopOnErrorEndsTheWalkAndDashEGoesOn)
{
    const StopCase cases[] = {
        { "", "-w0", 1 },
        { "", "-e -w0", 3 },
        { "[Korvex]\r\nCopyError=0\r\n", "-w0", 3 },
    };
    for (const StopCase &c : cases) {
        WriteSettings(c.settings);
        std::string dir = FreshDir("api_copystop");
        std::string s = Path(dir, "S"), t = Path(dir, "T");
        MakeDir(s);
        MakeDir(t);
        std::vector<HANDLE> held;
        for (const char *name : { "a.txt", "b.txt", "c.txt" }) {
            MakeFile(Path(s, name), 5);
            MakeFile(Path(t, name), 1);
            held.push_back(CreateFileA(Path(t, name).c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL));
        }
        Command copy(kBasicLibrary, std::string("copy ") + c.switches + " " + s + "\\*.txt " + t);
        std::vector<std::string> texts;
        EXPECT_EQ(copy.MessagesUntilBox("Copy", &texts), c.failures) << c.switches << " " << c.settings;
        for (const std::string &text : texts)
            EXPECT_EQ(text.rfind("Cannot create file " + t + "\\", 0), 0u) << text;
        std::string report = Copy_Report(copy);
        EXPECT_NE(report.find("No files copied"), std::string::npos) << report;
        for (HANDLE h : held)
            CloseHandle(h);
        EXPECT_EQ(ReadFileText(Path(t, "a.txt")), "x") << "a failed copy keeps the target";
    }
}

enum CopyTarget { kNewTarget, kExistingTarget, kHiddenTarget };

struct CopyLevelCase {
    CopyTarget target;
    int level;
    bool asks;
};

/* Which copies each verify level asks about; the question is answered No,
 * which skips the file. */
TEST(ApiCopy, EachVerifyLevelAsksAboutItsKindsOfTarget)
{
    WriteSettings("");
    const CopyLevelCase cases[] = {
        { kNewTarget, 3, true }, { kNewTarget, 2, false },
        { kExistingTarget, 2, true }, { kExistingTarget, 1, false },
        { kHiddenTarget, 1, true }, { kHiddenTarget, 0, false },
    };
    for (const CopyLevelCase &c : cases) {
        std::string dir = FreshDir("api_copylevel");
        std::string source = Path(dir, "from.txt"), target = Path(dir, "to.txt");
        MakeFile(source, 3);
        if (c.target != kNewTarget)
            MakeFile(target, 1, c.target == kHiddenTarget ? FILE_ATTRIBUTE_HIDDEN : 0);
        Command copy(kBasicLibrary, "copy -w" + std::to_string(c.level) + " " + source + " " + target);
        std::string question = copy.Confirm("&No");
        EXPECT_EQ(!question.empty(), c.asks) << "target " << c.target << ", level " << c.level;
        copy.MessagesUntilBox("Copy");
        Copy_Report(copy);
        if (c.asks) {
            EXPECT_NE(ReadFileText(target), "xxx") << "No skips the file";
        }
    }
}

/* The cancel box counts the files done, of all of them where they are
 * known (one folder), as the copy goes. */
TEST(ApiCopy, TheCancelBoxCountsTheFilesDoneOfAllOfThem)
{
    WriteSettings("");
    std::string dir = FreshDir("api_copycount");
    std::string s = Path(dir, "S"), t = Path(dir, "T");
    Copy_Folders(s, t, { "a.txt", "b.txt", "c.txt" }, 3);
    Command copy(kBasicLibrary, "copy -w3 " + s + "\\*.txt " + t);
    HWND cancelBox = copy.CancelBox("Copy");
    ASSERT_NE(cancelBox, nullptr);
    for (const char *count :
         { "0 of 3 files done\r\nCopying\r\n", "1 of 3 files done\r\nCopying\r\n",
           "2 of 3 files done\r\nCopying\r\n" }) {
        ASSERT_NE(copy.WaitConfirmBox(), nullptr) << count;
        /* The static text of the cancel box (399, as in the confirm box). */
        std::string shown = WindowText(GetDlgItem(cancelBox, 399));
        EXPECT_EQ(shown.rfind(count, 0), 0u) << shown;
        EXPECT_EQ(copy.Confirm("&Yes").rfind("Copy\r\n", 0), 0u);
    }
    std::string text = Copy_Report(copy);
    EXPECT_TRUE(HasLine(text, "3 files copied.")) << text;
}

/* The bytes of committed private memory in the process. */
static SIZE_T Copy_CommittedBytes()
{
    SIZE_T total = 0;
    MEMORY_BASIC_INFORMATION region;
    for (const char *at = NULL; VirtualQuery(at, &region, sizeof region) == sizeof region;
         at = (const char *)region.BaseAddress + region.RegionSize) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            total += region.RegionSize;
        if ((const char *)region.BaseAddress + region.RegionSize < at)
            break;
    }
    return total;
}

/* The copy's block is the command's: once the command has ended, the
 * process holds no more memory than before it, so that the host keeps
 * nothing between commands. */
TEST(ApiCopy, NoCopyBlockOutlivesTheCommand)
{
    WriteSettings("");
    std::string dir = FreshDir("api_copyblock");
    MakeFile(Path(dir, "large.bin"), 1 << 20);
    /* A run with its windows and nothing to copy first, so that what a
     * first run makes once is made before the count. */
    Command empty(kBasicLibrary, "copy -q " + dir + "\\*.none " + Path(dir, "out"));
    ASSERT_EQ(empty.Exit(), 0u);
    SIZE_T before = Copy_CommittedBytes();
    Command copy(kBasicLibrary, "copy -q " + Path(dir, "large.bin") + " " + Path(dir, "copy.bin"));
    ASSERT_EQ(copy.Exit(), 0u);
    SIZE_T after = Copy_CommittedBytes();
    EXPECT_EQ(ReadFileText(Path(dir, "copy.bin")), ReadFileText(Path(dir, "large.bin")));
    /* Less than the copy's block of 256 KiB more (the heap may grow). */
    EXPECT_LT((long long)after - (long long)before, 256 * 1024) << before << " then " << after;
}
