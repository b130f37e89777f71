/*
 * Runs the date and time commands against a replaceable clock and checks what they show, what they
 * set and in which order. The fixture resets the static state and hands Fake_Get and Fake_Set to
 * the library; a command then reads fakeNow through the one and changes it through the other,
 * leaving a trail in fakeSets. A test starts a command, takes its message box, then its exit code,
 * and only after that looks at the trail.
 */
#include <gtest/gtest.h>
#include <vector>
#include "command.h"

using namespace korvtest;

/* A clock of the test's own in place of the machine's: the commands read
 * and set it, and every set is recorded.  The machine's clock is never set. */
static SYSTEMTIME fakeNow;
static std::vector<SYSTEMTIME> fakeSets;
static bool fakeRefuses;

static void WINAPI Fake_Get(LPSYSTEMTIME time)
{
    *time = fakeNow;
}

static BOOL WINAPI Fake_Set(const SYSTEMTIME *time)
{
    // Apart from a total refusal only day 0 and 31 April are turned down; 31/2 would pass here, so
    // a case that relies on the clock refusing another date needs its own condition.
    if (fakeRefuses || time->wDay == 0 || (time->wMonth == 4 && time->wDay == 31))
        return FALSE;
    fakeSets.push_back(*time);
    // Moving the clock on makes later reads, such as the one for the message box, see the change.
    fakeNow = *time;
    return TRUE;
}

typedef void (WINAPI *ClockGet)(LPSYSTEMTIME);
typedef BOOL (WINAPI *ClockSet)(const SYSTEMTIME *);
typedef void (WINAPI *ClockSeam)(ClockGet, ClockSet);

class ApiClock : public testing::Test {
protected:
    void SetUp() override
    {
        WriteSettings("");
        HMODULE api = LoadLibraryA("korvapi.dll");
        ASSERT_NE(api, nullptr);
        /* ApiClockSeam, exported by ordinal only. */
        seam = (ClockSeam)(void *)GetProcAddress(api, MAKEINTRESOURCEA(3));
        ASSERT_NE(seam, nullptr);
        fakeNow = SYSTEMTIME{ 1998, 7, 3, 16, 21, 45, 30, 123 };   /* 16/07/1998 21:45:30.123 */
        fakeSets.clear();
        fakeRefuses = false;
        seam(Fake_Get, Fake_Set);
    }
    void TearDown() override { seam(NULL, NULL); }
    ClockSeam seam = nullptr;
};

TEST_F(ApiClock, DateWithATimeSetsTheTimeFirstThenTheDate)
{
    Command date(kBasicLibrary, "date 3/4/98 10:15");
    EXPECT_EQ(date.Message().text, "The date is 03/04/98 10:15:00");
    EXPECT_EQ(date.Exit(), 0u);
    // Must be fatal, since the entries are indexed below and a shorter vector would be read out of
    // bounds.
    ASSERT_EQ(fakeSets.size(), 2u);
    /* First the time, on the old date, keeping the milliseconds. */
    EXPECT_EQ(fakeSets[0].wDay, 16);
    EXPECT_EQ(fakeSets[0].wHour, 10);
    EXPECT_EQ(fakeSets[0].wMinute, 15);
    EXPECT_EQ(fakeSets[0].wSecond, 0);
    EXPECT_EQ(fakeSets[0].wMilliseconds, 123);
    /* Then the date, keeping that time. */
    EXPECT_EQ(fakeSets[1].wYear, 1998);
    // Operands are day first: 3/4/98 is 3 April.
    EXPECT_EQ(fakeSets[1].wMonth, 4);
    EXPECT_EQ(fakeSets[1].wDay, 3);
    EXPECT_EQ(fakeSets[1].wHour, 10);
}

TEST_F(ApiClock, TimeShowsTheDateFirstAndSetsTheDateBeforeTheTime)
{
    Command time(kBasicLibrary, "time 10:30: 1/5/05");
    EXPECT_EQ(time.Message().text, "The time is 01/05/05 10:30:00");
    EXPECT_EQ(time.Exit(), 0u);
    ASSERT_EQ(fakeSets.size(), 2u);
    // A two-digit year counts from 1900, so 05 gives 1905. The hour is still the old 21 because
    // the time has not been set yet.
    EXPECT_EQ(fakeSets[0].wYear, 1905);
    EXPECT_EQ(fakeSets[0].wHour, 21);
    EXPECT_EQ(fakeSets[1].wMinute, 30);
}

TEST_F(ApiClock, AloneTheyOnlyShowTheClock)
{
    Command date(kBasicLibrary, "date");
    EXPECT_EQ(date.Message().text, "The date is 16/07/98 21:45:30");
    EXPECT_EQ(date.Exit(), 0u);
    Command time(kBasicLibrary, "time");
    EXPECT_EQ(time.Message().text, "The time is 16/07/98 21:45:30");
    EXPECT_EQ(time.Exit(), 0u);
    EXPECT_TRUE(fakeSets.empty());
}

struct RefusedCase {
    const char *typed;
    const char *text;
    size_t sets;        /* changes made before the refusal */
};

TEST_F(ApiClock, RefusedTextsNameTheOperandAndShowNoClock)
{
    // The set count follows the order of work. In "date 1/13/98 10:00" the time is set before
    // month 13 is refused, hence 1; in "time 10:00 1/13/98" the date comes first and fails, hence
    // 0. 4294967296 is 2^32 and would become 0 in 32 bits, making a valid 0:01; 65536 would become
    // 0 in the 16-bit wYear.
    const RefusedCase cases[] = {
        { "date 12/13/98", "12/13/98 is not a valid date.", 0 },
        { "date 1/5", "1/5 is not a valid date.", 0 },
        { "date \"1/ 5/98\"", "1/ 5/98 is not a valid date.", 0 },
        { "date 31/4/98", "31/4/98 is not a valid date.", 0 },          /* refused by the clock */
        { "date 01/05/1998xxxxxx", "01/05/1998xxxxxx is not a valid date.", 0 },
        { "time 10", "10 is not a valid time.", 0 },
        { "time 24:00", "24:00 is not a valid time.", 0 },
        { "date 1/5/98 25:00", "25:00 is not a valid time.", 0 },
        { "time 10:00 1/13/98", "1/13/98 is not a valid date.", 0 },
        { "date 1/13/98 10:00", "1/13/98 is not a valid date.", 1 },    /* the time stays set */
        /* Too large for the clock's fields: refused, never wrapped round. */
        { "time 4294967296:1", "4294967296:1 is not a valid time.", 0 },
        { "date 1/1/65536", "1/1/65536 is not a valid date.", 0 },
    };
    for (const RefusedCase &c : cases) {
        fakeSets.clear();
        Command command(kBasicLibrary, c.typed);
        EXPECT_EQ(command.Message().text, c.text) << c.typed;
        EXPECT_EQ(command.Exit(), 1u) << c.typed;
        EXPECT_EQ(fakeSets.size(), c.sets) << c.typed;
    }
}

TEST_F(ApiClock, AClockThatRefusesEveryChangeGivesTheInvalidText)
{
    // 1/5/98 is a good date in itself, so the text can only come from the clock's refusal.
    fakeRefuses = true;
    Command date(kBasicLibrary, "date 1/5/98");
    EXPECT_EQ(date.Message().text, "1/5/98 is not a valid date.");
    EXPECT_EQ(date.Exit(), 1u);
}
