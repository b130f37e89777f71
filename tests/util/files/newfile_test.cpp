#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>
#include "helpers.h"
#include "korvutil.h"

using namespace korvtest;

/* The names of the files in a folder: a writer that leaves a temporary
 * behind shows here. */
static std::set<std::string> FilesIn(const std::string &dir)
{
    std::set<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((dir + "\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.insert(found.cFileName);
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return names;
}

static FILETIME WrittenOf(const std::string &path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

static std::string Pattern(size_t size)
{
    std::string data(size, '\0');
    for (size_t i = 0; i < size; i++)
        data[i] = (char)(i * 13 + i / 4096);
    return data;
}

/* The small disk (scripts/peers/smalldisk.sh): a fresh folder on its 1 MiB. */
static std::string SmallDiskDir(const std::string &name)
{
    char drive[8] = "";
    if (GetEnvironmentVariableA("KORV_SMALLDISK", drive, sizeof drive) == 0)
        return "";
    std::string dir = std::string(drive) + "\\" + name;
    for (const std::string &file : FilesIn(dir)) {
        SetFileAttributesA((dir + "\\" + file).c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA((dir + "\\" + file).c_str());
    }
    CreateDirectoryA(dir.c_str(), NULL);
    return dir;
}

TEST(NewFile, ReplacesAnOldFileOnlyWhenCommitted)
{
    std::string dir = FreshDir("newfile_replace");
    std::string target = dir + "\\report.txt";
    ASSERT_TRUE(WriteFileText(target, "the old report, longer than the new"));

    UtilsNewFile *file = UtilsNewFileCreate(target.c_str(), UTILS_NEWFILE_DIRECT_WHEN_NEW);
    ASSERT_NE(file, nullptr);
    std::string name = UtilsNewFileName(file);
    EXPECT_NE(name, target) << "an existing target is never written itself";
    EXPECT_EQ(name.substr(0, dir.size() + 1), dir + "\\") << "the new file is beside its target: " << name;
    ASSERT_TRUE(UtilsNewFileWrite(file, "new ", 4));
    ASSERT_TRUE(UtilsNewFileWrite(file, "report", 6));
    EXPECT_EQ(ReadFileText(target), "the old report, longer than the new") << "untouched until the commit";

    FILETIME stamp = Stamp(2001, 2, 3, 4, 5, 6);
    const DWORD attributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
    EXPECT_EQ(UtilsNewFileCommit(file, &stamp, attributes, 0), 1);
    EXPECT_EQ(ReadFileText(target), "new report");
    EXPECT_EQ(GetFileAttributesA(target.c_str()), attributes);
    FILETIME written = WrittenOf(target);
    EXPECT_EQ(CompareFileTime(&written, &stamp), 0);
    EXPECT_EQ(FilesIn(dir), std::set<std::string>({ "report.txt" }));
}

TEST(NewFile, ANewTargetIsWrittenDirectlyWhenAskedAndDeletedOnDiscard)
{
    std::string dir = FreshDir("newfile_direct");
    std::string target = dir + "\\fresh.txt";
    UtilsNewFile *file = UtilsNewFileCreate(target.c_str(), UTILS_NEWFILE_DIRECT_WHEN_NEW);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::string(UtilsNewFileName(file)), target);
    ASSERT_TRUE(UtilsNewFileWrite(file, "half", 4));
    EXPECT_EQ(UtilsNewFileDiscard(file, NULL), 1);
    EXPECT_TRUE(FilesIn(dir).empty());

    file = UtilsNewFileCreate(target.c_str(), UTILS_NEWFILE_DIRECT_WHEN_NEW);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(UtilsNewFileWrite(file, "whole", 5));
    EXPECT_EQ(UtilsNewFileCommit(file, NULL, 0, 0), 1);
    EXPECT_EQ(ReadFileText(target), "whole");
    EXPECT_EQ(FilesIn(dir), std::set<std::string>({ "fresh.txt" }));
}

/* What an abandoned new file leaves: nothing, or what was received under
 * the name the writer gives, and the old target as it was. */
TEST(NewFile, DiscardDeletesTheNewFileOrKeepsItUnderTheGivenName)
{
    struct DiscardCase {
        bool oldTarget;
        DWORD flags;
        const char *keepAs;
        std::set<std::string> left;
    };
    const DiscardCase cases[] = {
        { true, 0, NULL, { "data.bin" } },
        { true, 0, "data.bin.part", { "data.bin", "data.bin.part" } },
        { false, 0, NULL, {} },
        { false, UTILS_NEWFILE_DIRECT_WHEN_NEW, "data.bin.part", { "data.bin.part" } },
    };
    for (const DiscardCase &c : cases) {
        std::string dir = FreshDir("newfile_discard");
        std::string target = dir + "\\data.bin";
        if (c.oldTarget) {
            ASSERT_TRUE(WriteFileText(target, "old data"));
        }
        WriteFileText(dir + "\\data.bin.part", "an earlier part");
        if (!c.keepAs)
            DeleteFileA((dir + "\\data.bin.part").c_str());
        UtilsNewFile *file = UtilsNewFileCreate(target.c_str(), c.flags);
        ASSERT_NE(file, nullptr);
        ASSERT_TRUE(UtilsNewFileWrite(file, "received so far", 15));
        std::string keepAs = c.keepAs ? dir + "\\" + c.keepAs : "";
        EXPECT_EQ(UtilsNewFileDiscard(file, c.keepAs ? keepAs.c_str() : NULL), 1);
        EXPECT_EQ(FilesIn(dir), c.left) << "old target " << c.oldTarget << ", keepAs " << (c.keepAs ? c.keepAs : "none");
        if (c.oldTarget) {
            EXPECT_EQ(ReadFileText(target), "old data");
        }
        if (c.keepAs) {
            EXPECT_EQ(ReadFileText(keepAs), "received so far");
        }
    }
}

/* Root passes Wine's own read-only check, so this rests on the engine's. */
TEST(NewFile, AReadOnlyTargetIsReplacedOnlyWhenAllowed)
{
    std::string dir = FreshDir("newfile_readonly");
    std::string target = dir + "\\locked.txt";
    ASSERT_TRUE(WriteFileText(target, "kept"));
    ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY));
    DWORD readOnly = GetFileAttributesA(target.c_str());
    ASSERT_TRUE(readOnly & FILE_ATTRIBUTE_READONLY);

    UtilsNewFile *file = UtilsNewFileCreate(target.c_str(), 0);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(UtilsNewFileWrite(file, "new", 3));
    EXPECT_EQ(UtilsNewFileCommit(file, NULL, FILE_ATTRIBUTE_ARCHIVE, 0), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
    EXPECT_EQ(ReadFileText(target), "kept");
    EXPECT_EQ(GetFileAttributesA(target.c_str()), readOnly);
    EXPECT_EQ(FilesIn(dir), std::set<std::string>({ "locked.txt" }));

    file = UtilsNewFileCreate(target.c_str(), 0);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(UtilsNewFileWrite(file, "new", 3));
    EXPECT_EQ(UtilsNewFileCommit(file, NULL, FILE_ATTRIBUTE_ARCHIVE, 1), 1);
    EXPECT_EQ(ReadFileText(target), "new");
    EXPECT_EQ(GetFileAttributesA(target.c_str()), (DWORD)FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(FilesIn(dir), std::set<std::string>({ "locked.txt" }));
}

TEST(NewFile, ATargetInAFolderThatDoesNotExistIsRefused)
{
    std::string dir = FreshDir("newfile_nofolder");
    for (DWORD flags : { 0ul, (DWORD)UTILS_NEWFILE_DIRECT_WHEN_NEW }) {
        SetLastError(0);
        EXPECT_EQ(UtilsNewFileCreate((dir + "\\missing\\out.txt").c_str(), flags), nullptr);
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND) << "flags " << flags;
    }
    EXPECT_TRUE(FilesIn(dir).empty());
}

struct ProgressLog {
    std::vector<unsigned __int64> calls;
    size_t stopAfter;
};

static int WINAPI NewFile_Progress(void *context, unsigned __int64 done)
{
    ProgressLog &log = *(ProgressLog *)context;
    log.calls.push_back(done);
    return log.calls.size() < log.stopAfter;
}

static HANDLE OpenToRead(const std::string &path)
{
    return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
}

/* The copy reports after every block and stops when progress says so; a
 * complete copy is the source byte for byte. */
TEST(NewFile, CopyReportsEachBlockAndStopsWhenProgressCancels)
{
    std::string dir = FreshDir("newfile_copy");
    std::string source = dir + "\\source.bin", target = dir + "\\target.bin";
    const size_t size = (1 << 20) + 12345;
    std::string data = Pattern(size);
    ASSERT_TRUE(WriteFileText(source, data));
    ASSERT_TRUE(WriteFileText(target, "old"));

    HANDLE in = OpenToRead(source);
    ASSERT_NE(in, INVALID_HANDLE_VALUE);
    UtilsNewFile *file = UtilsNewFileCreate(target.c_str(), 0);
    ASSERT_NE(file, nullptr);
    ProgressLog cancelled = { {}, 2 };
    EXPECT_EQ(UtilsNewFileCopy(file, in, NewFile_Progress, &cancelled), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_CANCELLED);
    EXPECT_EQ(cancelled.calls, std::vector<unsigned __int64>({ 256 << 10, 512 << 10 }));
    EXPECT_EQ(UtilsNewFileDiscard(file, NULL), 1);
    EXPECT_EQ(ReadFileText(target), "old");
    EXPECT_EQ(FilesIn(dir), std::set<std::string>({ "source.bin", "target.bin" }));

    SetFilePointer(in, 0, NULL, FILE_BEGIN);
    file = UtilsNewFileCreate(target.c_str(), 0);
    ASSERT_NE(file, nullptr);
    ProgressLog whole = { {}, 100 };
    EXPECT_EQ(UtilsNewFileCopy(file, in, NewFile_Progress, &whole), 1);
    ASSERT_EQ(whole.calls.size(), 5u);
    EXPECT_EQ(whole.calls.back(), (unsigned __int64)size);
    EXPECT_EQ(UtilsNewFileCommit(file, NULL, 0, 0), 1);
    CloseHandle(in);
    EXPECT_TRUE(ReadFileText(target) == data) << "the copy differs from its source";
}

/* A full disk: the new file cannot be completed, the writer is told, and
 * the old file stays whole with nothing else left on the disk. */
TEST(NewFile, AFullDiskLeavesTheOldFileWhole)
{
    std::string full = SmallDiskDir("newfile_full");
    ASSERT_FALSE(full.empty()) << "KORV_SMALLDISK is not set: scripts/peers/smalldisk.sh did not run";
    std::string target = full + "\\old.bin";
    std::string old = Pattern(200 << 10);
    ASSERT_TRUE(WriteFileText(target, old));
    std::string big = Pattern(2 << 20);

    UtilsNewFile *file = UtilsNewFileCreate(target.c_str(), 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(UtilsNewFileWrite(file, big.data(), (DWORD)big.size()), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_DISK_FULL);
    EXPECT_EQ(UtilsNewFileDiscard(file, NULL), 1);
    EXPECT_TRUE(ReadFileText(target) == old);
    EXPECT_EQ(FilesIn(full), std::set<std::string>({ "old.bin" }));

    /* The same through the shared copy, onto the old file and onto a new name. */
    std::string source = FreshDir("newfile_full_source") + "\\big.bin";
    ASSERT_TRUE(WriteFileText(source, big));
    EXPECT_EQ(UtilsCopyFile(target.c_str(), source.c_str(), 0, NULL, NULL), 0);
    EXPECT_EQ(UtilsCopyFile((full + "\\new.bin").c_str(), source.c_str(), 0, NULL, NULL), 0);
    EXPECT_TRUE(ReadFileText(target) == old);
    EXPECT_EQ(FilesIn(full), std::set<std::string>({ "old.bin" }));
}
