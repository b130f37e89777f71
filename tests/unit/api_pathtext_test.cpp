/*
 * Checks the path, date, time, number and clock helpers, mostly through tables whose rows hold an
 * input and the exact result expected. Each loop calls the helper for one row and adds the input
 * to most failure messages, so a failing row can be told from its neighbours. The rows gather at
 * the borders: text that just fits a buffer, numbers that would wrap in 16 or 32 bits, and names
 * that only look like a match.
 */
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include "pathtext.h"

struct PartCase {
    const char *path, *directory, *name;
};

TEST(ApiPathText, DirectoryAndNameParts)
{
    // The split is at the last backslash, which belongs to neither part. A path without one has an
    // empty directory, and one that ends in it has an empty name.
    const PartCase cases[] = {
        { "C:\\DATA\\*.TXT", "C:\\DATA", "*.TXT" },
        { "C:\\X", "C:", "X" },
        { "X", "", "X" },
        { "C:\\DIR\\", "C:\\DIR", "" },
    };
    for (const PartCase &c : cases) {
        char out[API_PATH_SIZE];
        EXPECT_EQ(PathDirectory(c.path, out, sizeof out), strlen(c.directory)) << c.path;
        EXPECT_STREQ(out, c.directory) << c.path;
        EXPECT_EQ(PathFileName(c.path, out, sizeof out), strlen(c.name)) << c.path;
        EXPECT_STREQ(out, c.name) << c.path;
    }
}

TEST(ApiPathText, PartsThatDoNotFitComeBackEmpty)
{
    // Room for three characters and the NUL: "ABCD" is refused and empties the buffer, while "ABC"
    // just fits.
    char out[4];
    EXPECT_EQ(PathDirectory("ABCD\\x", out, sizeof out), 0u);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(PathFileName("C:\\ABCD", out, sizeof out), 0u);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(PathFileName("C:\\ABC", out, sizeof out), 3u);
}

/* A path one character over the field is refused whole, never cut into a
 * shorter path that names something else. */
TEST(ApiPathText, JoinsRefuseWhatAPathFieldCannotHold)
{
    // The directory is API_PATH_MAX - 6 long, so a backslash and the five characters of "a.txt"
    // fill the field exactly; "ab.txt" is one too many.
    std::string directory = "C:\\" + std::string(API_PATH_MAX - 3 - 6, 'd');  /* leaves 6 */
    char out[API_PATH_SIZE];
    ASSERT_TRUE(PathJoin(out, directory.c_str(), "a.txt"));
    EXPECT_EQ(strlen(out), (size_t)API_PATH_MAX);
    EXPECT_FALSE(PathJoin(out, directory.c_str(), "ab.txt"));
    // out still held the path joined above, so this shows that a refusal clears the buffer.
    EXPECT_STREQ(out, "");

    // The child goes in front of the last part, and the pattern is kept behind it.
    ASSERT_TRUE(PathChildPattern("C:\\SRC\\*.C", "LIB", out));
    EXPECT_STREQ(out, "C:\\SRC\\LIB\\*.C");
    // The pattern itself fits, at API_PATH_MAX - 2 characters; the four of "LIB\" bring it to two
    // over the limit.
    std::string pattern = directory + "\\*.C";
    EXPECT_FALSE(PathChildPattern(pattern.c_str(), "LIB", out));
}

struct DateCase {
    const char *text;
    int ok, day, month, year;
};

TEST(ApiDateText, FieldsAndRefusals)
{
    // The order is day, month, year, so "12/13/98" fails on month 13. A year of two digits falls
    // in the 1900s here: 98 gives 1998, and 05 gives 1905. In "1/65537/98" the month would wrap to
    // 65537 - 65536 = 1.
    const DateCase cases[] = {
        { "3/4/98", 1, 3, 4, 1998 },
        { "1.5.98", 1, 1, 5, 1998 },
        { "1-5-05", 1, 1, 5, 1905 },
        { "1/5/98x", 1, 1, 5, 1998 },
        { "31/12/2004", 1, 31, 12, 2004 },
        { "0/1/98", 1, 0, 1, 1998 },            /* the system refuses day 0 */
        { "12/13/98", 0, 0, 0, 0 },
        { "1/5", 0, 0, 0, 0 },
        { "1/ 5/98", 0, 0, 0, 0 },
        { "32/1/98", 0, 0, 0, 0 },
        { "1/0/98", 0, 0, 0, 0 },
        { "/1/98", 0, 0, 0, 0 },
        { "1/5/98         ", 1, 1, 5, 1998 },   /* 15 characters */
        { "01/05/1998xxxxxx", 0, 0, 0, 0 },     /* 16 characters */
        /* Values the 16-bit field cannot hold would wrap round to a valid
         * date; they are refused. */
        { "1/65537/98", 0, 0, 0, 0 },
        { "1/1/65536", 0, 0, 0, 0 },
        { "1/1/4294967297", 0, 0, 0, 0 },
        { "1/1/65535", 1, 1, 1, 65535 },        /* the system refuses it */
        { "01/0000012/98", 1, 1, 12, 1998 },    /* leading zeros are no size */
    };
    for (const DateCase &c : cases) {
        // Refused rows expect zeros, so a refusal must not leave fields read before the fault:
        // "1/5" has a good day and month, yet all three stay 0.
        uint16_t day = 0, month = 0, year = 0;
        EXPECT_EQ(DateTextFields(c.text, 1998, &day, &month, &year), c.ok) << c.text;
        EXPECT_EQ(day, c.day) << c.text;
        EXPECT_EQ(month, c.month) << c.text;
        EXPECT_EQ(year, c.year) << c.text;
    }
}

struct TimeCase {
    const char *text;
    int ok, hour, minute, second;
};

TEST(ApiTimeText, FieldsAndRefusals)
{
    // Seconds may be missing and then count as 0, even after a trailing separator, but minutes may
    // not. For the wrapping row, 65559 - 65536 = 23 would pass as an hour.
    const TimeCase cases[] = {
        { "10:30", 1, 10, 30, 0 },
        { "10:30:", 1, 10, 30, 0 },
        { "10:15:59", 1, 10, 15, 59 },
        { "23.59.7", 1, 23, 59, 7 },
        { "10", 0, 0, 0, 0 },
        { "24:00", 0, 0, 0, 0 },
        { "10:60", 0, 0, 0, 0 },
        { "10:30:60", 0, 0, 0, 0 },
        { ":30", 0, 0, 0, 0 },
        { "10:30:00         ", 0, 0, 0, 0 },    /* 17 characters */
        { "4294967296:1", 0, 0, 0, 0 },         /* would wrap round to 00:01 */
        { "65559:00", 0, 0, 0, 0 },             /* would wrap round to 23:00 */
        { "10:65596", 0, 0, 0, 0 },
    };
    for (const TimeCase &c : cases) {
        uint16_t hour = 0, minute = 0, second = 0;
        EXPECT_EQ(TimeTextFields(c.text, &hour, &minute, &second), c.ok) << c.text;
        EXPECT_EQ(hour, c.hour) << c.text;
        EXPECT_EQ(minute, c.minute) << c.text;
        EXPECT_EQ(second, c.second) << c.text;
    }
}

struct DeviceCase {
    const char *path;
    int device;
};

/* A device name is a device in any folder, in any case, with an extension. */
TEST(ApiPathText, DeviceNamesAreKnownWhateverTheirFolderOrExtension)
{
    // Only the last part counts, so NUL as a folder is no device. What follows the first dot is
    // dropped, with spaces before it, and COM takes a single digit that is not 0.
    const DeviceCase cases[] = {
        { "NUL", 1 }, { "nul", 1 }, { "C:\\x\\NUL.txt", 1 }, { "C:\\x\\nul .txt", 1 },
        { "C:\\CON", 1 }, { "prn", 1 }, { "Aux.dat", 1 }, { "C:\\a\\com1", 1 },
        { "LPT9.x.y", 1 }, { "C:nul", 1 }, { "NUL:", 1 }, { "C:\\a/CON", 1 },
        { "NULL", 0 }, { "nu", 0 }, { "COM0", 0 }, { "COM10", 0 }, { "LPT", 0 },
        { "C:\\NUL\\a.txt", 0 }, { "anul.txt", 0 }, { "C:\\x\\.nul", 0 }, { "", 0 },
        { "C:\\x\\", 0 },
    };
    for (const DeviceCase &c : cases)
        EXPECT_EQ(PathIsDeviceName(c.path), c.device) << c.path;
}

struct WithinCase {
    const char *root, *path;
    int within;
};

TEST(ApiPathText, APathWithinAnotherMatchesWholeParts)
{
    // "C:\SUB" begins with the text "C:\S" but is a different folder, so a plain prefix compare
    // would fail here. A root may end in a backslash or not, and a path lies within itself.
    const WithinCase cases[] = {
        { "C:\\S", "C:\\S", 1 }, { "C:\\S", "C:\\S\\SUB", 1 }, { "C:\\", "C:\\S", 1 },
        { "C:", "C:\\S", 1 }, { "C:\\S", "C:\\SUB", 0 }, { "C:\\S\\SUB", "C:\\S", 0 },
        { "C:\\S", "D:\\S\\X", 0 },
    };
    for (const WithinCase &c : cases)
        EXPECT_EQ(PathIsWithin(c.root, c.path), c.within) << c.root << " " << c.path;
}

TEST(ApiPathText, TheLongPathPrefixIsDropped)
{
    // Behind the UNC form, two backslashes must come back in front of the server name; dropping
    // the prefix alone would leave a relative path.
    const char *cases[][2] = {
        { "\\\\?\\C:\\a\\b.txt", "C:\\a\\b.txt" },
        { "\\\\?\\UNC\\srv\\share\\x", "\\\\srv\\share\\x" },
        { "\\\\srv\\share", "\\\\srv\\share" },
        { "C:\\a?", "C:\\a?" },
    };
    for (const auto &c : cases) {
        // The prefix is removed in place, so each literal is first copied into a writable buffer.
        char path[API_PATH_SIZE];
        strcpy(path, c[0]);
        PathStripLongPrefix(path);
        EXPECT_STREQ(path, c[1]);
    }
}

TEST(ApiParseNumber, SkipsSpacesAndStopsAtTheFirstNonDigit)
{
    // Only spaces are skipped: the tab makes the parse fail. The last check shows that the two
    // failures left the earlier 42 in place.
    uint32_t value = 7;
    EXPECT_TRUE(ParseNumber("  42x", &value));
    EXPECT_EQ(value, 42u);
    EXPECT_FALSE(ParseNumber("\t1", &value));
    EXPECT_FALSE(ParseNumber("", &value));
    EXPECT_EQ(value, 42u);
}

struct CompareCase {
    ClockTime a, b;
    int result;
};

TEST(ApiClockTimes, CompareFromTheYearDownToTheSecond)
{
    // The fields run year, month, weekday, day, hour, minute, second, milliseconds. The weekday
    // stands before the day, so a compare of the whole structure in memory order would go wrong.
    const ClockTime t = { 1998, 3, 4, 5, 9, 7, 3, 100 };
    const CompareCase cases[] = {
        { t, t, 0 },
        { t, { 1998, 3, 0, 5, 9, 7, 3, 999 }, 0 },      /* milliseconds and weekday ignored */
        { t, { 1997, 12, 4, 31, 23, 59, 59, 0 }, 1 },
        { t, { 1998, 4, 4, 1, 0, 0, 0, 0 }, -1 },
        { t, { 1998, 3, 4, 5, 9, 7, 2, 0 }, 1 },
        { t, { 1998, 3, 4, 5, 10, 0, 0, 0 }, -1 },
    };
    for (const CompareCase &c : cases) {
        EXPECT_EQ(CompareClockTimes(&c.a, &c.b), c.result);
        // Swapping the arguments must turn the sign round, and 0 stays 0.
        EXPECT_EQ(CompareClockTimes(&c.b, &c.a), -c.result);
    }
}
