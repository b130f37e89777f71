#include <gtest/gtest.h>
#include <stdlib.h>
#include "command.h"

using namespace korvtest;

/* A directory made through the wide call with the "\\?\" prefix, which
 * holds paths longer than a path field. */
static bool WalkEnd_MakeLongDir(const std::string &path)
{
    std::wstring wide = L"\\\\?\\";
    for (char c : path)
        wide += (wchar_t)(unsigned char)c;
    return CreateDirectoryW(wide.c_str(), NULL) != 0;
}

/* dir\a.ini and dir\zz\c.ini; dir\<100 d>\<100 e>\b.ini, and below it two
 * folders of 100 characters whose patterns would be longer than 255. */
static std::string WalkEnd_LongTree(const char *name, std::string *deep)
{
    std::string dir = FreshDir(name);
    MakeFile(Path(dir, "a.ini"), 1);
    MakeDir(Path(dir, "zz"));
    MakeFile(Path(dir, "zz\\c.ini"), 1);
    *deep = Path(Path(dir, std::string(100, 'd')), std::string(100, 'e'));
    MakeDir(Path(dir, std::string(100, 'd')));
    MakeDir(*deep);
    MakeFile(Path(*deep, "b.ini"), 1);
    EXPECT_TRUE(WalkEnd_MakeLongDir(Path(*deep, std::string(100, 'f'))));
    EXPECT_TRUE(WalkEnd_MakeLongDir(Path(*deep, std::string(100, 'g'))));
    return dir;
}

/* The last line of a box text that ends in CR LF, or its tail after the last one. */
static std::string WalkEnd_LastLines(const std::string &text, int count)
{
    size_t at = text.size();
    for (int i = 0; i < count + 1 && at != std::string::npos && at > 0; i++)
        at = text.rfind("\r\n", at - 1);
    return at == std::string::npos ? text : text.substr(at + 2);
}

TEST(WalkEnd, FindfileAndFindtextReportATooLongPathOnceAndGoOnWithTheRest)
{
    WriteSettings("");
    std::string deep;
    std::string dir = WalkEnd_LongTree("walkend_search", &deep);
    for (int i = 0; i < 3; i++)
        WriteFileText(Path(i == 0 ? dir : i == 1 ? Path(dir, "zz") : deep, i == 0 ? "a.ini" : i == 1 ? "c.ini" : "b.ini"),
                      "needle\r\n");
    struct Case {
        std::string typed, word, title, count;
    } cases[] = {
        { "ff " + Path(dir, "*.ini"), "FINDFILE", "Find " + Path(dir, "*.ini"), "3 files found" },
        { "ft -d needle " + Path(dir, "*.ini"), "FINDTEXT", "FindText", "3 files searched" },
    };
    for (const Case &c : cases) {
        Command command(kBasicLibrary, c.typed);
        /* The box of results is open while the search runs; the message
         * comes once, and a message box holds 255 characters, so the path
         * is cut. */
        std::string message = command.Message().text;
        EXPECT_EQ(message.rfind("Command " + c.word + ": A path would be longer than 255 characters: " + dir, 0), 0u)
            << message;
        std::string text = command.BoxText(c.title.c_str());
        EXPECT_EQ(command.Exit(), 0u) << c.typed;
        for (const char *name : { "a.ini", "b.ini", "c.ini" })
            EXPECT_NE(text.find(name), std::string::npos) << name << " in " << text;
        EXPECT_EQ(WalkEnd_LastLines(text, 2), c.count + "\r\n2 paths were too long and were skipped\r\n") << text;
    }
}

TEST(WalkEnd, DirListsTheRestAndSaysWhatItSkipped)
{
    WriteSettings("");
    std::string deep;
    std::string dir = WalkEnd_LongTree("walkend_dir", &deep);
    Command command(kBasicLibrary, "dir -d " + dir);
    EXPECT_EQ(command.MessagesUntilBox("Directory"), 1);
    std::string text = command.BoxText("Directory");
    EXPECT_EQ(command.Exit(), 0u);
    EXPECT_TRUE(HasLine(text, "Directory of " + Path(deep, "*.*"))) << text;
    EXPECT_TRUE(HasLine(text, "Directory of " + Path(dir, "zz\\*.*"))) << text;
    size_t skipped = text.find("\r\n2 paths were too long and were skipped\r\nFree space on disk ");
    EXPECT_NE(skipped, std::string::npos) << text;
}

TEST(WalkEnd, ACancelledRunSaysSoInPlaceOfItsCount)
{
    WriteSettings("");
    std::string dir = FreshDir("walkend_cancel");
    for (int i = 0; i < 1000; i++) {
        MakeDir(Path(dir, "d" + std::to_string(i)));
        MakeFile(Path(dir, "d" + std::to_string(i) + "\\f.txt"), 10);
        MakeFile(Path(dir, "f" + std::to_string(i) + ".txt"), 10);
        for (const char *sub : { "\\e1", "\\e2", "\\e3" })
            MakeDir(Path(dir, "d" + std::to_string(i) + sub));
    }
    struct Case {
        std::string typed, cancelTitle, boxTitle;
    } cases[] = {
        { "ff " + Path(dir, "*.*"), "FindFile", "Find " + Path(dir, "*.*") },
        { "ft -d text " + Path(dir, "*.txt"), "FindText", "FindText" },
        { "dir -d -q " + dir, "Directory", "Directory" },
        { "comp -d " + Path(dir, "*.txt") + " " + Path(dir, "*.txt"), "Compare", "Compare" },
    };
    for (const Case &c : cases) {
        Command command(kBasicLibrary, c.typed);
        HWND cancel = command.CancelBox(c.cancelTitle.c_str());
        ASSERT_NE(cancel, nullptr) << c.typed;
        PressButton(cancel, "Cancel");
        std::string text = command.BoxText(c.boxTitle.c_str());
        EXPECT_EQ(command.Exit(), 0u) << c.typed;
        /* dir's report is collected and shown at the end: when the user was
         * slower than the walk its buffer may have filled first, and then
         * the box's notice is what says the list is not complete. */
        const std::string notice = "\r\n------------------\r\nDisplay box full.";
        if (c.typed.rfind("dir", 0) == 0 && text.size() > notice.size() &&
            text.compare(text.size() - notice.size(), notice.size(), notice) == 0)
            continue;
        std::string last = c.typed.rfind("dir", 0) == 0 ? LineOf(text, "Cancelled after ")
                                                         : WalkEnd_LastLines(text, 1);
        ASSERT_EQ(last.rfind("Cancelled after ", 0), 0u) << c.typed << ": " << WalkEnd_LastLines(text, 3);
        EXPECT_LT(atoi(last.c_str() + 16), 14000) << c.typed << ": " << last;
        EXPECT_EQ(CountOf(text, " files found"), 0) << c.typed;
        EXPECT_EQ(CountOf(text, " files searched"), 0) << c.typed;
        EXPECT_EQ(CountOf(text, " files compared"), 0) << c.typed;
    }
}

/* A sparse file: the disk holds none of its 5 GiB. */
TEST(WalkEnd, DirTotalsAndFreeSpaceAreNotCutTo32Bits)
{
    WriteSettings("");
    std::string dir = FreshDir("walkend_large");
    HANDLE file = CreateFileA(Path(dir, "large.bin").c_str(), GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    LARGE_INTEGER size;
    size.QuadPart = 5LL << 30;
    EXPECT_TRUE(SetFilePointerEx(file, size, NULL, FILE_BEGIN) && SetEndOfFile(file));
    CloseHandle(file);
    MakeFile(Path(dir, "small.txt"), 2048);
    MakeDir(Path(dir, "sub"));
    MakeFile(Path(dir, "sub\\one.txt"), 1024);

    Command command(kBasicLibrary, "dir -d " + dir);
    std::string text = command.BoxText("Directory");
    EXPECT_EQ(command.Exit(), 0u);
    EXPECT_TRUE(HasLine(text, "Total of 5 files, 5242882 Kbytes")) << text;
    EXPECT_TRUE(HasLine(text, "Grand total of 8 files, 5242883 Kbytes")) << text;
    ULARGE_INTEGER available, total, free;
    ASSERT_TRUE(GetDiskFreeSpaceExA("C:\\", &available, &total, &free));
    std::string line = text.substr(text.rfind("Free space on disk "));
    unsigned long long shown = _strtoui64(line.c_str() + 19, NULL, 10);
    unsigned long long expected = free.QuadPart / 1024;
    /* Other writers to the disk move the figure a little between the two readings. */
    EXPECT_LT(shown > expected ? shown - expected : expected - shown, expected / 100 + 65536) << line;
    EXPECT_EQ(line.back(), 'K') << line;
}
