/*
 * Checks how column values become text, which C type and size each SQL type is fetched as, how
 * wide columns are, how lines are put together and how a password is masked. Single values mostly
 * go through Shown, which passes the value's address to Odbc_ValueText with a chosen clock. The
 * clock's callbacks may refuse a date or time, and the tests use that to reach the fallback forms.
 * The timestamp test swaps in Long_Date, whose length comes from the static longDate, so that must
 * be set before each call.
 */
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include "odbctext.h"
#include "odbc_fake_clock.h"


// Odbc_ValueText receives the bare address of value, so T must have the size and layout that
// sqlType is fetched as. This is why callers cast to int16_t or unsigned char.
template <typename T>
static std::string Shown(int sqlType, T value, int scale = 0, const OdbcClock &clock = kFakeClock)
{
    char out[ODBC_VALUE_TEXT_SIZE];
    // With '#' everywhere, a terminator that is not written shows as stray characters instead of
    // being hidden by a zero that happened to be there.
    memset(out, '#', sizeof out);
    Odbc_ValueText(sqlType, scale, &value, clock, out);
    return out;
}

TEST(OdbcText, EachTypeIsFetchedAsTheTableSays)
{
    struct Case {
        int sqlType, cType, size;
    };
    const Case cases[] = {
        { ODBC_SQL_CHAR, ODBC_C_CHAR, 1024 }, { ODBC_SQL_VARCHAR, ODBC_C_CHAR, 1024 },
        { ODBC_SQL_LONGVARCHAR, ODBC_C_CHAR, 1024 }, { ODBC_SQL_NUMERIC, ODBC_C_DOUBLE, 8 },
        { ODBC_SQL_DECIMAL, ODBC_C_DOUBLE, 8 }, { ODBC_SQL_INTEGER, ODBC_C_LONG, 4 },
        { ODBC_SQL_SMALLINT, ODBC_C_SHORT, 2 }, { ODBC_SQL_FLOAT, ODBC_C_DOUBLE, 8 },
        { ODBC_SQL_DOUBLE, ODBC_C_DOUBLE, 8 }, { ODBC_SQL_REAL, ODBC_C_FLOAT, 4 },
        { ODBC_SQL_DATE, ODBC_C_DATE, 6 }, { ODBC_SQL_TIME, ODBC_C_TIME, 6 },
        { ODBC_SQL_TIMESTAMP, ODBC_C_TIMESTAMP, 16 }, { ODBC_SQL_BIT, ODBC_C_BIT, 1 },
        { ODBC_SQL_TINYINT, ODBC_C_TINYINT, 1 },
        /* binary, bigint and the ODBC 3 date types are not in the table */
        { -2, ODBC_C_NONE, 0 }, { -5, ODBC_C_NONE, 0 }, { 91, ODBC_C_NONE, 0 }, { 0, ODBC_C_NONE, 0 },
    };
    for (const Case &c : cases) {
        OdbcFetch fetch = Odbc_FetchFor(c.sqlType);
        EXPECT_EQ(fetch.cType, c.cType) << "SQL type " << c.sqlType;
        EXPECT_EQ(fetch.size, c.size) << "SQL type " << c.sqlType;
    }
}

TEST(OdbcText, NumbersBitsAndBytesInTheirFormats)
{
    EXPECT_EQ(Shown(ODBC_SQL_NUMERIC, 3.14159, 2), "3.14");
    EXPECT_EQ(Shown(ODBC_SQL_DECIMAL, -2.5, 3), "-2.500");
    // Scale 0 rounds: 7.6 gives 8, not 7.
    EXPECT_EQ(Shown(ODBC_SQL_DECIMAL, 7.6, 0), "8");
    EXPECT_EQ(Shown(ODBC_SQL_NUMERIC, 7.25, -3), "7") << "a negative scale shows no decimals";
    // In full this would be 301 digits, a point and two decimals, 304 characters.
    EXPECT_EQ(Shown(ODBC_SQL_NUMERIC, 1e300, 2).size(), (size_t)ODBC_VALUE_TEXT_MAX)
        << "a number too long for its text is cut";
    // The lowest value is reached by subtraction because 2147483648 does not fit an int and would
    // make T a wider type.
    EXPECT_EQ(Shown(ODBC_SQL_INTEGER, (int32_t)-2147483647 - 1), "-2147483648");
    EXPECT_EQ(Shown(ODBC_SQL_SMALLINT, (int16_t)-32768), "-32768");
    EXPECT_EQ(Shown(ODBC_SQL_TINYINT, (unsigned char)255), "255") << "the byte is taken as unsigned";
    EXPECT_EQ(Shown(ODBC_SQL_TINYINT, (unsigned char)0), "0");
    EXPECT_EQ(Shown(ODBC_SQL_BIT, (unsigned char)1), "TRUE");
    EXPECT_EQ(Shown(ODBC_SQL_BIT, (unsigned char)2), "TRUE");
    EXPECT_EQ(Shown(ODBC_SQL_BIT, (unsigned char)0), "FALSE");
    EXPECT_EQ(Shown(ODBC_SQL_FLOAT, 1.5), "1.5");
    // Exponents have at least three digits: "1e+020", where %g in standard C gives "1e+20".
    EXPECT_EQ(Shown(ODBC_SQL_DOUBLE, 1e20), "1e+020");
    EXPECT_EQ(Shown(ODBC_SQL_DOUBLE, -1.25e-5), "-1.25e-005");
    EXPECT_EQ(Shown(ODBC_SQL_DOUBLE, 1.5e300), "1.5e+300");
    EXPECT_EQ(Shown(ODBC_SQL_DOUBLE, 0.0), "0");
    EXPECT_EQ(Shown(ODBC_SQL_REAL, 0.5f), "0.5");
    // A float cannot hold 3e10 exactly and is off by 1024, so this also needs the digits to be
    // rounded far enough to hide that.
    EXPECT_EQ(Shown(ODBC_SQL_REAL, 3e10f), "3e+010");
}

TEST(OdbcText, TextIsCutTo254AndMissingValuesShowNull)
{
    char text[ODBC_CHAR_FETCH_SIZE];
    memset(text, 'v', sizeof text - 1);
    text[sizeof text - 1] = '\0';
    char out[ODBC_VALUE_TEXT_SIZE];
    Odbc_ValueText(ODBC_SQL_LONGVARCHAR, 0, text, kFakeClock, out);
    EXPECT_EQ(std::string(out), std::string(254, 'v'));
    Odbc_ValueText(ODBC_SQL_CHAR, 0, "", kFakeClock, out);
    EXPECT_STREQ(out, "");
    for (int type : { ODBC_SQL_VARCHAR, ODBC_SQL_INTEGER, ODBC_SQL_DATE, ODBC_SQL_TIMESTAMP }) {
        Odbc_ValueText(type, 0, NULL, kFakeClock, out);
        EXPECT_STREQ(out, "(null)") << "a column without a value, type " << type;
    }
    int32_t bytes = 1;
    // Odbc_FetchFor has no C type for -2, so even a value that is present shows as missing.
    Odbc_ValueText(-2, 0, &bytes, kFakeClock, out);
    EXPECT_STREQ(out, "(null)") << "an unsupported type";
}

TEST(OdbcText, DatesAndTimesThroughTheClockWithTheirOwnFormBefore1601)
{
    EXPECT_EQ(Shown(ODBC_SQL_DATE, OdbcDate{ 1998, 3, 5 }), "D1998.3.5");
    EXPECT_EQ(Shown(ODBC_SQL_TIME, OdbcTime{ 14, 7, 9 }), "T14.7.9");
    EXPECT_EQ(Shown(ODBC_SQL_TIMESTAMP, OdbcTimestamp{ 1998, 3, 5, 14, 7, 9, 123456 }), "D1998.3.5 T14.7.9")
        << "the fraction is not shown";
    // Fake_Date refuses 1500, which brings out the zero-padded fallback. In the timestamp below
    // just the date part falls back; the time still comes from the clock.
    EXPECT_EQ(Shown(ODBC_SQL_DATE, OdbcDate{ 1500, 6, 15 }), "1500-06-15");
    EXPECT_EQ(Shown(ODBC_SQL_TIMESTAMP, OdbcTimestamp{ 1500, 6, 15, 8, 30, 0, 0 }), "1500-06-15 T8.30.0");
    static const OdbcClock noTime = { Fake_Date, [](const OdbcTime &, char *, size_t) { return false; } };
    EXPECT_EQ(Shown(ODBC_SQL_TIME, OdbcTime{ 8, 5, 0 }, 0, noTime), "08:05:00");
}

/* The time follows the date only when at least five of its characters fit
 * the value's 254. */
static size_t longDate;
static bool Long_Date(const OdbcDate &, char *out, size_t size)
{
    // snprintf cuts the letters to the caller's buffer, so a longDate of 400 simply fills it.
    snprintf(out, size, "%s", std::string(longDate, 'd').c_str());
    return true;
}

TEST(OdbcText, TimestampAddsTheTimeOnlyWhenFiveCharactersFit)
{
    const OdbcClock clock = { Long_Date, Fake_Time };
    const OdbcTimestamp stamp = { 2000, 1, 2, 10, 11, 12, 0 };
    // 248 letters and the blank take 249 of 254 places, leaving five for "T10.1". With 249 letters
    // four places would be left, so neither the blank nor the time is added.
    longDate = 248;
    EXPECT_EQ(Shown(ODBC_SQL_TIMESTAMP, stamp, 0, clock), std::string(248, 'd') + " T10.1");
    longDate = 249;
    EXPECT_EQ(Shown(ODBC_SQL_TIMESTAMP, stamp, 0, clock), std::string(249, 'd'));
    longDate = 400;
    EXPECT_EQ(Shown(ODBC_SQL_TIMESTAMP, stamp, 0, clock), std::string(254, 'd'));
}

TEST(OdbcText, WidthsFromTheDisplayWidthAndTheName)
{
    struct Case {
        unsigned long displayWidth;
        size_t nameLength;
        unsigned long widened;
        int width;
    };
    // The name competes with the width the column would get, not with the raw precision: 65536
    // shows as 16 columns, so a name of 16 leaves it unchanged while a name of 17 replaces it.
    const Case cases[] = {
        { 10, 1, 10, 10 },      /* name shorter: the precision */
        { 1, 5, 5, 5 },         /* name longer: widened to it */
        { 0, 3, 0, 16 },        /* no precision: 16 */
        { 0, 20, 20, 20 },      /* ... unless the name is longer */
        { 255, 10, 255, 255 },
        { 256, 10, 256, 16 },
        { 65536, 16, 65536, 16 },
        { 65536, 17, 17, 17 },
        { 4000000000ul, 2, 4000000000ul, 16 },
    };
    for (const Case &c : cases) {
        unsigned long widened = Odbc_HeaderWidth(c.displayWidth, c.nameLength);
        EXPECT_EQ(widened, c.widened) << c.displayWidth << " with a name of " << c.nameLength;
        EXPECT_EQ(Odbc_ColumnWidth(widened), c.width) << c.displayWidth << " with a name of " << c.nameLength;
    }
}

TEST(OdbcText, LinesPadCellsSeparateThemWithTabsAndEndInCrLf)
{
    OdbcLine line;
    line.Cell("id", 4);
    // The width pads but does not cut: these 14 characters stay whole in a cell of 5.
    line.Cell("a longer value", 5);
    line.Cell("x", 3);
    EXPECT_STREQ(line.End(), "id  \ta longer value\tx  \r\n");
    OdbcLine empty;
    EXPECT_STREQ(empty.End(), "\r\n") << "a statement without columns";
}

TEST(OdbcText, ALongLineIsCutAndStillEndsTheLine)
{
    std::string value(254, 'w');
    OdbcLine line;
    for (int i = 0; i < 100; i++)
        line.Cell(value.c_str(), 255);
    std::string text = line.End();
    // The line fills the buffer up to its terminator, so the cut must fall early enough to keep
    // two places for the line end.
    EXPECT_EQ(text.size(), (size_t)ODBC_LINE_SIZE - 1);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    EXPECT_EQ(text.substr(0, 256), value + " \t");
}

TEST(OdbcText, APasswordInADriversMessageIsMasked)
{
    char text[512] = "login failed for 'scott' with 'tiger'; tiger again";
    Odbc_HideSecret(text, sizeof text, "tiger");
    EXPECT_STREQ(text, "login failed for 'scott' with '****'; **** again");
    char unchanged[64] = "no secret here";
    Odbc_HideSecret(unchanged, sizeof unchanged, "");
    EXPECT_STREQ(unchanged, "no secret here");
    // The text already fills the buffer with 11 characters and the terminator. Each "pw" grows by
    // two, so the masked text would need 17 and loses its last six.
    char small[12] = "ab pw pw pw";
    Odbc_HideSecret(small, sizeof small, "pw");
    EXPECT_STREQ(small, "ab **** ***") << "cut to the buffer, never beyond it";
}
