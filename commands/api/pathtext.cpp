/* Path parts, bounded path joins and the fields of typed dates and times. */
#include <string.h>
#include "pathtext.h"

// Splits and joins backslash paths within fixed limits, recognises device names, and reads typed
// dates and times. The path routines write to the caller's buffers and keep no state between
// calls. The directory and name parts both go through one bounded copy, which leaves an empty
// string and returns 0 rather than cut a part short. Dates and times are first split into three
// digit fields, then each field is range-checked, and the caller's values are set only once all
// have passed.
static size_t PathText_CopyPart(const char *from, size_t length, char *out, size_t size)
{
    if (length >= size) {
        if (size > 0)
            out[0] = '\0';
        return 0;
    }
    memcpy(out, from, length);
    out[length] = '\0';
    return length;
}

// Everything before the last backslash, so "C:\a\*.c" gives "C:\a" and "C:\x" gives "C:". Without
// a backslash the result is empty.
size_t PathDirectory(const char *path, char *out, size_t size)
{
    const char *slash = strrchr(path, '\\');
    return PathText_CopyPart(path, slash ? (size_t)(slash - path) : 0, out, size);
}

size_t PathFileName(const char *path, char *out, size_t size)
{
    const char *slash = strrchr(path, '\\');
    const char *name = slash ? slash + 1 : path;
    return PathText_CopyPart(name, strlen(name), out, size);
}

// b counts the backslash too: "C:\a" and "x.c" make 4 + 4 = 8 characters. A NULL second copies
// first alone.
int PathJoin(char *out, const char *first, const char *second)
{
    size_t a = strlen(first);
    size_t b = second ? strlen(second) + 1 : 0;
    if (a + b > API_PATH_MAX) {
        out[0] = '\0';
        return 0;
    }
    // first may be out itself, hence memmove; second must not overlap out.
    memmove(out, first, a);
    if (second) {
        out[a] = '\\';
        memcpy(out + a + 1, second, b - 1);
    }
    out[a + b] = '\0';
    return 1;
}

// Puts the subdirectory before the name part: "C:\a\*.c" with "sub" becomes "C:\a\sub\*.c".
int PathChildPattern(const char *pattern, const char *subdirectory, char *out)
{
    char directory[API_PATH_SIZE], name[API_PATH_SIZE], child[API_PATH_SIZE];
    PathDirectory(pattern, directory, sizeof directory);
    PathFileName(pattern, name, sizeof name);
    return PathJoin(child, directory, subdirectory) && PathJoin(out, child, name);
}

int PathHasWildCards(const char *text)
{
    return strpbrk(text, "*?") != NULL;
}

// Judges the last part without its extension, in either case: "C:\dir\nul.txt" counts as NUL. A
// colon at the very end starts no new name, so "CON:" is still CON.
int PathIsDeviceName(const char *path)
{
    const char *name = path;
    for (const char *p = path; *p; p++)
        if (*p == '\\' || *p == '/' || (*p == ':' && p[1] != '\0'))
            name = p + 1;
    /* The base name runs to the first dot or colon; blanks before it do
     * not count. */
    size_t length = strcspn(name, ".:");
    while (length > 0 && name[length - 1] == ' ')
        length--;
    char base[5];
    // Also keeps the copy and its NUL within the five bytes of base.
    if (length < 3 || length > 4)
        return 0;
    for (size_t i = 0; i < length; i++) {
        char c = name[i];
        base[i] = (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c;
    }
    base[length] = '\0';
    if (length == 3)
        return strcmp(base, "NUL") == 0 || strcmp(base, "CON") == 0 ||
               strcmp(base, "PRN") == 0 || strcmp(base, "AUX") == 0;
    return (strncmp(base, "COM", 3) == 0 || strncmp(base, "LPT", 3) == 0) &&
           base[3] >= '1' && base[3] <= '9';
}

// Case counts here, so both paths must come in the same form. The character after the root must
// end the path or be a backslash: "C:\ab" is not within "C:\a".
int PathIsWithin(const char *root, const char *path)
{
    size_t length = strlen(root);
    if (length > 0 && root[length - 1] == '\\')
        length--;
    return strncmp(root, path, length) == 0 && (path[length] == '\0' || path[length] == '\\');
}

void PathStripLongPrefix(char *path)
{
    if (strncmp(path, "\\\\?\\", 4) != 0)
        return;
    // For a share the first two backslashes stay and the rest closes up behind them. The + 1 moves
    // the NUL along.
    if (strncmp(path + 4, "UNC\\", 4) == 0)
        memmove(path + 2, path + 8, strlen(path + 8) + 1);   /* "\\server\share" */
    else
        memmove(path, path + 4, strlen(path + 4) + 1);
}

// The fields run from year to second, so the first difference decides.
int CompareClockTimes(const ClockTime *a, const ClockTime *b)
{
    const uint16_t left[6] = { a->year, a->month, a->day, a->hour, a->minute, a->second };
    const uint16_t right[6] = { b->year, b->month, b->day, b->hour, b->minute, b->second };
    for (int i = 0; i < 6; i++)
        if (left[i] != right[i])
            return left[i] > right[i] ? 1 : -1;
    return 0;
}

// Reads up to the first non-digit and ignores the rest. Larger numbers wrap modulo 2^32, which
// Fields_Value has to catch itself.
int ParseNumber(const char *text, uint32_t *out)
{
    while (*text == ' ')
        text++;
    if (*text < '0' || *text > '9')
        return 0;
    uint32_t value = 0;
    for (; *text >= '0' && *text <= '9'; text++)
        value = value * 10u + (uint32_t)(*text - '0');
    *out = value;
    return 1;
}

#define FIELD_TEXT_MAX 15

/* Cuts a copy of the text into three fields, each running up to the first
 * non-digit, which ends it; a field that starts with a non-digit is empty.
 * 0 when the text is too long. */
static int Fields_Split(const char *text, char *copy, const char *fields[3])
{
    size_t length = strlen(text);
    if (length > FIELD_TEXT_MAX)
        return 0;
    memcpy(copy, text, length + 1);
    char *p = copy;
    for (int i = 0; i < 3; i++) {
        fields[i] = p;
        while (*p >= '0' && *p <= '9')
            p++;
        // At the end of the text p stays on the NUL, so the remaining fields are empty: "12:30"
        // gives "12", "30" and "".
        if (*p != '\0')
            *p++ = '\0';
    }
    return 1;
}

/* The field's value; 0 when it is missing or too large for the 16-bit
 * clock field, where it would wrap round to another, valid-looking value
 * (a field holds digits alone). */
static int Fields_Value(const char *field, uint16_t *out)
{
    uint32_t value;
    if (!ParseNumber(field, &value))
        return 0;
    // The digits are counted without leading zeros, because 4294967297 would have wrapped to 1 and
    // passed the value test alone.
    const char *significant = field + strspn(field, "0");
    if (strlen(significant) > 5 || value > 0xFFFF)
        return 0;
    *out = (uint16_t)value;
    return 1;
}

int DateTextFields(const char *text, uint16_t currentYear,
                   uint16_t *day, uint16_t *month, uint16_t *year)
{
    char copy[FIELD_TEXT_MAX + 1];
    const char *fields[3];
    uint16_t d, m, y;
    if (!Fields_Split(text, copy, fields))
        return 0;
    if (!Fields_Value(fields[0], &d) || d > 31)
        return 0;
    if (!Fields_Value(fields[1], &m) || m < 1 || m > 12)
        return 0;
    if (!Fields_Value(fields[2], &y))
        return 0;
    // A year below 100 falls in the current century: with 2024, 5 becomes 2024 - 24 + 5 = 2005.
    if (y < 100)
        y = (uint16_t)(currentYear - currentYear % 100 + y);
    *day = d;
    *month = m;
    *year = y;
    return 1;
}

int TimeTextFields(const char *text, uint16_t *hour, uint16_t *minute, uint16_t *second)
{
    char copy[FIELD_TEXT_MAX + 1];
    const char *fields[3];
    uint16_t h, m, s = 0;
    if (!Fields_Split(text, copy, fields))
        return 0;
    if (!Fields_Value(fields[0], &h) || h > 23)
        return 0;
    if (!Fields_Value(fields[1], &m) || m > 59)
        return 0;
    // Seconds may be left out and then stay 0; hour and minute are required.
    if (fields[2][0] != '\0' && (!Fields_Value(fields[2], &s) || s > 59))
        return 0;
    *hour = h;
    *minute = m;
    *second = s;
    return 1;
}
