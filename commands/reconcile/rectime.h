/*
 * Window-free decisions of the reconcile command: how two last-write times
 * compare, and the lines that report a time.
 */
#ifndef RECTIME_H
#define RECTIME_H

#include <stddef.h>
#include "pathtext.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when a is later, -1 when earlier, 0 when the two count as equal.  The
 * year, month, day, hour and minute decide first; within the same minute
 * the seconds decide, with tolerance only when they differ by more than 2.
 * The day of the week and the milliseconds are never compared. */
int ReconcileCompareTimes(const struct ClockTime *a, const struct ClockTime *b, int tolerance);

/* "day/month/yy hh:mm:ss" of a time, as the timestamp lines show it (the
 * year modulo 100); out has room for size characters and is always
 * terminated. */
void ReconcileTimeText(const struct ClockTime *time, char *out, size_t size);

#ifdef __cplusplus
}
#endif

#endif
