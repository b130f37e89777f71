/*
 * Window-free path and field texts of the basic library: the directory and
 * name parts of a path, bounded joins that refuse a path longer than a path
 * field holds, and the fields of a typed date or time.
 */
#ifndef PATHTEXT_H
#define PATHTEXT_H

#include <stddef.h>
#include <stdint.h>

#define API_PATH_MAX 255        /* characters a path field holds */
#define API_PATH_SIZE 260       /* room for a path handed to the system or the utility library */

#ifdef __cplusplus
extern "C" {
#endif

/* The characters before the last backslash (none without one) into out;
 * their number, or 0 with out empty when they do not fit in size - 1. */
size_t PathDirectory(const char *path, char *out, size_t size);

/* The characters after the last backslash (the whole path without one);
 * their number, or 0 with out empty when they do not fit in size - 1. */
size_t PathFileName(const char *path, char *out, size_t size);

/* out = first, a backslash, second (second may be null: first alone).
 * 1, or 0 with out empty when the result is longer than API_PATH_MAX;
 * out has room for API_PATH_SIZE characters. */
int PathJoin(char *out, const char *first, const char *second);

/* The pattern for a subdirectory of the pattern's directory: its directory,
 * the subdirectory's name and the pattern's file name part, so "C:\SRC\*.C"
 * with "LIB" gives "C:\SRC\LIB\*.C".  1, or 0 when longer than API_PATH_MAX. */
int PathChildPattern(const char *pattern, const char *subdirectory, char *out);

/* 1 when the text holds "*" or "?". */
int PathHasWildCards(const char *text);

/* 1 when the path's last part names a device rather than a file: NUL, CON,
 * PRN, AUX, COM1 to COM9 or LPT1 to LPT9, in any case, with or without an
 * extension ("NUL.txt"), blanks before the dot or a colon behind it. */
int PathIsDeviceName(const char *path);

/* 1 when path is root itself or lies below it.  Both are full paths in the
 * same case; a trailing backslash of root is allowed ("C:\"). */
int PathIsWithin(const char *root, const char *path);

/* Removes a leading "\\?\" in place ("\\?\UNC\" becomes "\\"): a path
 * of at most 255 characters gains nothing from it. */
void PathStripLongPrefix(char *path);

/* A clock reading laid out as the system's SYSTEMTIME. */
struct ClockTime {
    uint16_t year, month, dayOfWeek, day, hour, minute, second, milliseconds;
};

/* 1 when a is later, -1 when earlier, 0 when equal, from the year down to
 * the second; the day of the week and the milliseconds are not compared. */
int CompareClockTimes(const struct ClockTime *a, const struct ClockTime *b);

/* Skips spaces, then reads decimal digits up to the first other character
 * into *out (modulo 2^32); 0 when no digit follows the spaces. */
int ParseNumber(const char *text, uint32_t *out);

/* A typed date "dd/mm/yy" (any non-digit separates): 1 with the day, month
 * and year stored (a year below 100 taken in the century of currentYear),
 * or 0 when the text is refused; the fields are unchanged then. */
int DateTextFields(const char *text, uint16_t currentYear,
                   uint16_t *day, uint16_t *month, uint16_t *year);

/* A typed time "hh:mm[:ss]": 1 with the fields stored (seconds 0 when
 * missing), or 0 when refused. */
int TimeTextFields(const char *text, uint16_t *hour, uint16_t *minute, uint16_t *second);

#ifdef __cplusplus
}
#endif

#endif
