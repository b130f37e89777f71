/* A clock for the ODBC value texts that shows dates as "D<y>.<m>.<d>" and
 * times as "T<h>.<m>.<s>", and cannot show years before 1601, as the
 * system cannot: what the texts make of a date is then the code's, not the
 * machine's locale. */
#ifndef ODBC_FAKE_CLOCK_H
#define ODBC_FAKE_CLOCK_H

#include <stdio.h>
#include "odbctext.h"

static bool Fake_Date(const OdbcDate &d, char *out, size_t size)
{
    if (d.year < 1601)
        return false;
    snprintf(out, size, "D%d.%u.%u", d.year, d.month, d.day);
    return true;
}

static bool Fake_Time(const OdbcTime &t, char *out, size_t size)
{
    snprintf(out, size, "T%u.%u.%u", t.hour, t.minute, t.second);
    return true;
}

static const OdbcClock kFakeClock = { Fake_Date, Fake_Time };

#endif
