/* Time comparison with the two-second margin, and the time of a report line. */
#include <stdio.h>
#include "rectime.h"

#define RECONCILE_MARGIN_SECONDS 2

int ReconcileCompareTimes(const ClockTime *a, const ClockTime *b, int tolerance)
{
    ClockTime left = *a, right = *b;
    left.second = right.second = 0;
    int minutes = CompareClockTimes(&left, &right);
    // A differing minute decides without any margin: 10:00:59 against 10:01:00 gives -1, though
    // one second apart.
    if (minutes != 0)
        return minutes;
    int d = (int)a->second - (int)b->second;
    int margin = tolerance ? RECONCILE_MARGIN_SECONDS : 0;
    // With tolerance, seconds 12 against 10 count as equal and 13 against 10 gives 1.
    return d > margin ? 1 : d < -margin ? -1 : 0;
}

void ReconcileTimeText(const ClockTime *time, char *out, size_t size)
{
    // With size 0, the write to size - 1 below would land outside the buffer.
    if (size == 0)
        return;
    int written = snprintf(out, size, "%i/%i/%i %02i:%02i:%02i", time->day, time->month,
                           time->year % 100, time->hour, time->minute, time->second);
    if (written < 0 || (size_t)written >= size)
        out[size - 1] = '\0';
}
