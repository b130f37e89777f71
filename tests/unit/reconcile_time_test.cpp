/*
 * Pins down how ReconcileCompareTimes orders two times with and without its tolerance, and the
 * text ReconcileTimeText makes of one.
 */
#include <gtest/gtest.h>
#include "rectime.h"

static ClockTime At(int minute, int second, int hour = 10, int day = 5, int milliseconds = 0)
{
    ClockTime t = {};
    t.year = 1998;
    t.month = 3;
    t.day = (uint16_t)day;
    // Derived from the day alone, not from the calendar.
    t.dayOfWeek = (uint16_t)(day % 7);
    t.hour = (uint16_t)hour;
    t.minute = (uint16_t)minute;
    t.second = (uint16_t)second;
    t.milliseconds = (uint16_t)milliseconds;
    return t;
}

struct CompareCase {
    ClockTime a, b;
    int withTolerance, exact;
};

TEST(ReconcileTimes, TwoSecondsEitherWayWithinAMinuteOnly)
{
    // One second apart in the same minute counts as equal with the tolerance, three seconds do
    // not. 0:59 and 1:00 differ by one second too, but lie in different minutes, so the tolerance
    // does not apply.
    const CompareCase cases[] = {
        { At(0, 31), At(0, 30), 0, 1 },
        { At(0, 30), At(0, 32), 0, -1 },
        { At(0, 33), At(0, 30), 1, 1 },
        { At(0, 27), At(0, 30), -1, -1 },
        { At(0, 30), At(0, 30), 0, 0 },
        { At(0, 59), At(1, 0), -1, -1 },
        { At(1, 0), At(0, 59), 1, 1 },
        { At(0, 0, 11), At(59, 59, 10), 1, 1 },
        { At(0, 0, 10, 4), At(0, 0, 10, 5), -1, -1 },
        /* The day of the week and the milliseconds are not compared. */
        { At(0, 30, 10, 5, 999), At(0, 30, 10, 5, 0), 0, 0 },
    };
    for (const CompareCase &c : cases) {
        ClockTime other = c.b;
        // At gives 5 or 4 for the days used here, so 6 makes the weekdays differ in every case.
        other.dayOfWeek = 6;
        EXPECT_EQ(ReconcileCompareTimes(&c.a, &other, 1), c.withTolerance)
            << c.a.minute << ":" << c.a.second << " against " << c.b.minute << ":" << c.b.second;
        EXPECT_EQ(ReconcileCompareTimes(&c.a, &other, 0), c.exact)
            << c.a.minute << ":" << c.a.second << " against " << c.b.minute << ":" << c.b.second;
    }
}

TEST(ReconcileTimes, TheTimeOfAStampLine)
{
    char text[32];
    ClockTime t = At(0, 59, 9, 5);
    ReconcileTimeText(&t, text, sizeof text);
    EXPECT_STREQ(text, "5/3/98 09:00:59");
    t.year = 2004;
    t.month = 12;
    t.day = 31;
    ReconcileTimeText(&t, text, sizeof text);
    EXPECT_STREQ(text, "31/12/4 09:00:59");
    // Six bytes hold five characters and the terminator, so the text is cut after "31/12".
    ReconcileTimeText(&t, text, 6);
    EXPECT_STREQ(text, "31/12");
}
