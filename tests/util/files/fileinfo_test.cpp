#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include "helpers.h"
#include "korvutil.h"

using namespace korvtest;

struct DescriptionCase {
    const char *name;
    DWORD attributes;
    DWORD sizeHigh, sizeLow;
    const char *fileName;
    bool longForm;
    const char *expected;
};

static void PrintTo(const DescriptionCase &c, std::ostream *os)
{
    *os << c.name;
}

class Description : public testing::TestWithParam<DescriptionCase> {};

TEST_P(Description, HasTheListingColumns)
{
    const DescriptionCase &c = GetParam();
    WIN32_FIND_DATAA find = {};
    find.dwFileAttributes = c.attributes;
    find.nFileSizeHigh = c.sizeHigh;
    find.nFileSizeLow = c.sizeLow;
    strcpy(find.cFileName, c.fileName);
    bool directory = c.attributes & FILE_ATTRIBUTE_DIRECTORY;
    find.ftLastWriteTime = directory ? Stamp(1998, 3, 5, 10, 15, 0) : Stamp(1998, 3, 5, 9, 7, 3);
    char out[UTILS_FILEINFO_SIZE];
    EXPECT_EQ(UtilsFileInfoFormat(&find, out, c.longForm), 1);
    EXPECT_STREQ(out, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, Description, testing::Values(
    DescriptionCase{ "DirectoryShort", FILE_ATTRIBUTE_DIRECTORY, 0, 0, "name", false,
                     "name            <DIR>   5/03/1998  10:15:00  ....\r\n" },
    DescriptionCase{ "FileShort", FILE_ATTRIBUTE_ARCHIVE, 0, 1234, "report.txt", false,
                     "report.txt       1234   5/03/1998   9:07:03  A...\r\n" },
    DescriptionCase{ "DirectoryLong", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN, 0, 0, "name", true,
                     "name\r\n<DIR>            5/03/1998  10:15:00  .H..\r\n" },
    DescriptionCase{ "FileLong", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY, 0, 1234, "report.txt", true,
                     "report.txt\r\n    1234 bytes   5/03/1998   9:07:03  A.R.\r\n" },
    DescriptionCase{ "LongNamePushesColumns", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM,
                     0, 7, "a long file name.text", false,
                     "a long file name.text        7   5/03/1998   9:07:03  AH.S\r\n" },
    DescriptionCase{ "AllAttributes", 0x27, 0, 123456789, "big", false,
                     "big          123456789   5/03/1998   9:07:03  AHRS\r\n" },
    /* Sizes of 2 GB and more are shown whole rather than negative or cut
     * to their low 32 bits. */
    DescriptionCase{ "FiveGigabytes", 0, 1, 0x40000000u, "huge.img", false,
                     "huge.img     5368709120   5/03/1998   9:07:03  ....\r\n" },
    DescriptionCase{ "ThreeGigabytes", 0, 0, 0xC0000000u, "dvd.iso", true,
                     "dvd.iso\r\n3221225472 bytes   5/03/1998   9:07:03  ....\r\n" }),
    [](const testing::TestParamInfo<DescriptionCase> &info) { return std::string(info.param.name); });

TEST(Description, LongestNameStaysWithinTheBuffer)
{
    WIN32_FIND_DATAA find = {};
    memset(find.cFileName, 'n', sizeof find.cFileName);     /* no terminator */
    find.nFileSizeHigh = 0xFFFFFFFFu;
    find.nFileSizeLow = 0xFFFFFFFFu;
    find.ftLastWriteTime = Stamp(30827, 12, 31, 23, 59, 59);
    struct {
        char out[UTILS_FILEINFO_SIZE];
        char guard[16];
    } buffer;
    memset(&buffer, '#', sizeof buffer);
    UtilsFileInfoFormat(&find, buffer.out, 1);
    std::string out(buffer.out);
    EXPECT_EQ(out.substr(0, 261), std::string(259, 'n') + "\r\n");
    EXPECT_NE(out.find("18446744073709551615 bytes"), std::string::npos) << out;
    EXPECT_EQ(std::string(buffer.guard, sizeof buffer.guard), std::string(sizeof buffer.guard, '#'));
}

TEST(FileInfo, DescribesTheFirstMatchOrGivesThePathBack)
{
    std::string dir = FreshDir("fileinfo");
    FILETIME written = Stamp(2001, 12, 24, 18, 30, 5);
    ASSERT_TRUE(MakeFile(dir + "\\notes.txt", std::string(2048, 'x'), FILE_ATTRIBUTE_ARCHIVE,
                         written, written, written));
    char out[UTILS_FILEINFO_SIZE];
    EXPECT_EQ(UtilsFileInfo((dir + "\\*.txt").c_str(), out), 1);
    EXPECT_STREQ(out, "notes.txt\r\n    2048 bytes  24/12/2001  18:30:05  A...\r\n");

    std::string missing = dir + "\\*.none";
    EXPECT_EQ(UtilsFileInfo(missing.c_str(), out), 0);
    EXPECT_EQ(std::string(out), missing);
}

TEST(AttributesMatch, OnlyDirectoryHiddenAndSystemAreRequired)
{
    const struct {
        DWORD required, actual;
        int match;
    } cases[] = {
        { FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, FILE_ATTRIBUTE_HIDDEN, 0 },
        { FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, 0x27, 1 },
        { 0, 0xFF, 1 },
        { 0, 0, 1 },
        { FILE_ATTRIBUTE_READONLY, 0, 1 },
        { FILE_ATTRIBUTE_ARCHIVE, 0, 1 },
        { FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_ARCHIVE, 0 },
        { FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN, 1 },
        { FILE_ATTRIBUTE_SYSTEM, FILE_ATTRIBUTE_HIDDEN, 0 },
        { 0x100 | FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_HIDDEN, 1 },     /* only the low 8 bits count */
    };
    for (const auto &c : cases)
        EXPECT_EQ(UtilsAttributesMatch(c.required, c.actual), c.match)
            << "required " << c.required << ", actual " << c.actual;
}

TEST(NameParts, NameAndExtensionPointIntoThePath)
{
    const char *path = "c:\\dir.x\\file.tar.gz";
    EXPECT_EQ(UtilsFileFindName(path), path + 9);
    EXPECT_EQ(UtilsFileFindExt(path), path + 17);
    const char *bare = "c:file";
    EXPECT_EQ(UtilsFileFindName(bare), bare) << "a drive prefix is not split off";
    EXPECT_EQ(UtilsFileFindExt("c:\\dir.x\\file"), nullptr);
    EXPECT_EQ(UtilsFileFindExt(".profile"), nullptr);
    const char *trailing = "c:\\dir\\";
    EXPECT_EQ(UtilsFileFindName(trailing), trailing + 7);
}

TEST(WildCardExports, CompleteTheCopyTargets)
{
    char out[UTILS_PATH_SIZE];
    EXPECT_EQ(UtilsWildCardCompleteFileName("C:\\A\\*.TXT", "C:\\A\\FOO.TXT", "C:\\B\\*.BAK", out), 1);
    EXPECT_STREQ(out, "C:\\B\\FOO.BAK");
    EXPECT_EQ(UtilsWildCardCompleteFileName("*", "readme", "*.old", out), 0);
    EXPECT_EQ(UtilsWildCardCompleteString("*", "readme", "*.old", out), 1);
    EXPECT_STREQ(out, "readme");
    std::string name(250, 'n');
    EXPECT_EQ(UtilsWildCardCompleteString("*", name.c_str(), "C:\\longer\\*", out), 0)
        << "a name that does not fit a path buffer is refused";
}
