/* The listing's texts: fetch kinds, value formats, widths and lines. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "odbctext.h"
#include "korvfmt.h"

// Turns fetched ODBC values into display text and gathers them into padded, tab-separated lines.
// The SQL type governs both ends: the fetch kind chosen here fixes which bytes land in the value
// buffer, and Odbc_ValueText switches on the same type to read them back, so a new type needs an
// entry in both. Widths are settled from the column names first, then cells are appended to an
// OdbcLine, and End closes it. A line that runs full drops the rest instead of failing. Masking a
// secret in an error text stands apart from the listing.
OdbcFetch Odbc_FetchFor(int sqlType)
{
    switch (sqlType) {
    case ODBC_SQL_CHAR:
    case ODBC_SQL_VARCHAR:
    case ODBC_SQL_LONGVARCHAR:
        return { ODBC_C_CHAR, ODBC_CHAR_FETCH_SIZE };
    case ODBC_SQL_NUMERIC:
    case ODBC_SQL_DECIMAL:
    case ODBC_SQL_FLOAT:
    case ODBC_SQL_DOUBLE:
        return { ODBC_C_DOUBLE, 8 };
    case ODBC_SQL_INTEGER:   return { ODBC_C_LONG, 4 };
    case ODBC_SQL_SMALLINT:  return { ODBC_C_SHORT, 2 };
    case ODBC_SQL_REAL:      return { ODBC_C_FLOAT, 4 };
    case ODBC_SQL_DATE:      return { ODBC_C_DATE, (int)sizeof(OdbcDate) };
    case ODBC_SQL_TIME:      return { ODBC_C_TIME, (int)sizeof(OdbcTime) };
    case ODBC_SQL_TIMESTAMP: return { ODBC_C_TIMESTAMP, (int)sizeof(OdbcTimestamp) };
    case ODBC_SQL_BIT:       return { ODBC_C_BIT, 1 };
    case ODBC_SQL_TINYINT:   return { ODBC_C_TINYINT, 1 };
    }
    // Size 0 goes with no fetch at all: OdbcQuery skips such a column, and its cells read
    // "(null)".
    return { ODBC_C_NONE, 0 };
}

static void Odbc_Format(char *out, size_t size, const char *format, ...) __attribute__((format(printf, 3, 4)));
static void Odbc_Format(char *out, size_t size, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    KorvFormatV(out, size, format, args);
    va_end(args);
}

// Rewrites the exponent of %g to at least three digits, whatever number the C library prints:
// 1e+20 and 1e+020 both come out as "1e+020". Text without an "e", such as 0.5, passes unchanged.
void Odbc_FormatG(double value, char *out, size_t size)
{
    char text[64];
    Odbc_Format(text, sizeof text, "%g", value);
    char *e = strchr(text, 'e');
    if (e == NULL) {
        Odbc_Format(out, size, "%s", text);
        return;
    }
    /* Mantissa, then "e", the sign and the digits without leading zeros. */
    const char *digits = e + 1;
    char sign = '+';
    if (*digits == '+' || *digits == '-')
        sign = *digits++;
    // Stops before the last digit, so an exponent of zeros still leaves one for atoi.
    while (digits[0] == '0' && digits[1] != '\0')
        digits++;
    *e = '\0';
    Odbc_Format(out, size, "%se%c%03d", text, sign, atoi(digits));
}

// The clock's format is tried first; when it refuses, 5 March 1500 reads 1500-03-05.
static void Odbc_DateText(const OdbcDate &date, const OdbcClock &clock, char *out, size_t size)
{
    if (!clock.date(date, out, size))
        Odbc_Format(out, size, "%04d-%02u-%02u", date.year, date.month, date.day);
}

static void Odbc_TimeText(const OdbcTime &time, const OdbcClock &clock, char *out, size_t size)
{
    if (!clock.time(time, out, size))
        Odbc_Format(out, size, "%02u:%02u:%02u", time.hour, time.minute, time.second);
}

/* The date, and " " and the time when at least five characters of it fit. */
static void Odbc_TimestampText(const OdbcTimestamp &stamp, const OdbcClock &clock, char *out)
{
    OdbcDate date = { stamp.year, stamp.month, stamp.day };
    OdbcTime time = { stamp.hour, stamp.minute, stamp.second };
    Odbc_DateText(date, clock, out, ODBC_VALUE_TEXT_MAX + 1);
    size_t used = strlen(out);
    // Passing this test leaves the time a buffer of at least six bytes, five characters and the
    // terminator.
    if (used + 1 + 5 > ODBC_VALUE_TEXT_MAX)
        return;
    out[used++] = ' ';
    Odbc_TimeText(time, clock, out + used, ODBC_VALUE_TEXT_MAX + 1 - used);
}

// The value must hold what Odbc_FetchFor names for this type; it is copied out with memcpy, so the
// pointer needs no alignment. The output buffer must hold ODBC_VALUE_TEXT_MAX characters and a
// terminator.
void Odbc_ValueText(int sqlType, int scale, const void *value, const OdbcClock &clock, char *out)
{
    const size_t size = ODBC_VALUE_TEXT_MAX + 1;
    int16_t shortValue;
    int32_t longValue;
    float floatValue;
    double doubleValue;
    OdbcDate date;
    OdbcTime time;
    OdbcTimestamp stamp;
    if (value == NULL || Odbc_FetchFor(sqlType).cType == ODBC_C_NONE) {
        Odbc_Format(out, size, "(null)");
        return;
    }
    switch (sqlType) {
    case ODBC_SQL_CHAR:
    case ODBC_SQL_VARCHAR:
    case ODBC_SQL_LONGVARCHAR:
        Odbc_Format(out, size, "%s", (const char *)value);
        break;
    case ODBC_SQL_NUMERIC:
    case ODBC_SQL_DECIMAL:
        memcpy(&doubleValue, value, sizeof doubleValue);
        // The column's scale fixes the decimals: 12.5 with scale 2 gives "12.50".
        Odbc_Format(out, size, "%.*f", scale < 0 ? 0 : scale, doubleValue);
        break;
    case ODBC_SQL_INTEGER:
        memcpy(&longValue, value, sizeof longValue);
        Odbc_Format(out, size, "%i", (int)longValue);
        break;
    case ODBC_SQL_SMALLINT:
        memcpy(&shortValue, value, sizeof shortValue);
        Odbc_Format(out, size, "%i", (int)shortValue);
        break;
    case ODBC_SQL_FLOAT:
    case ODBC_SQL_DOUBLE:
        // SQL FLOAT is fetched as an eight-byte double, like DOUBLE; only REAL is a four-byte
        // float.
        memcpy(&doubleValue, value, sizeof doubleValue);
        Odbc_FormatG(doubleValue, out, size);
        break;
    case ODBC_SQL_REAL:
        memcpy(&floatValue, value, sizeof floatValue);
        Odbc_FormatG(floatValue, out, size);
        break;
    case ODBC_SQL_DATE:
        memcpy(&date, value, sizeof date);
        Odbc_DateText(date, clock, out, size);
        break;
    case ODBC_SQL_TIME:
        memcpy(&time, value, sizeof time);
        Odbc_TimeText(time, clock, out, size);
        break;
    case ODBC_SQL_TIMESTAMP:
        memcpy(&stamp, value, sizeof stamp);
        Odbc_TimestampText(stamp, clock, out);
        break;
    case ODBC_SQL_BIT:
        Odbc_Format(out, size, "%s", *(const unsigned char *)value ? "TRUE" : "FALSE");
        break;
    case ODBC_SQL_TINYINT:
        // Read as unsigned, so the byte 0xFF shows as 255.
        Odbc_Format(out, size, "%i", (int)*(const unsigned char *)value);
        break;
    }
}

int Odbc_ColumnWidth(unsigned long displayWidth)
{
    return displayWidth >= 1 && displayWidth <= 255 ? (int)displayWidth : ODBC_FALLBACK_WIDTH;
}

unsigned long Odbc_HeaderWidth(unsigned long displayWidth, size_t nameLength)
{
    // Compares with the width really used, so a reported 0 counts as the fallback. With width 4, a
    // name of 10 characters gives 10 and one of 3 leaves 4.
    return nameLength > (size_t)Odbc_ColumnWidth(displayWidth) ? (unsigned long)nameLength : displayWidth;
}

/* Room for the text: the line's CR LF and terminator are kept free. */
static const size_t kLineRoom = ODBC_LINE_SIZE - 3;

static void OdbcLine_Append(OdbcLine &line, const char *text, size_t length)
{
    // The length never exceeds kLineRoom, so the subtraction cannot wrap; a full line takes 0 more
    // characters.
    if (length > kLineRoom - line.length)
        length = kLineRoom - line.length;
    memcpy(line.text + line.length, text, length);
    line.length += length;
    line.text[line.length] = '\0';
}

// Pads on the right with spaces: "abc" in width 10 gets seven. A value longer than the width is
// not cut, and pushes the later cells along.
void OdbcLine::Cell(const char *value, int width)
{
    if (cells++ > 0)
        OdbcLine_Append(*this, "\t", 1);
    size_t length = strlen(value);
    OdbcLine_Append(*this, value, length);
    static const char spaces[] = "                                                                ";
    for (size_t pad = width > 0 && (size_t)width > length ? (size_t)width - length : 0; pad > 0;) {
        size_t step = pad < sizeof spaces - 1 ? pad : sizeof spaces - 1;
        OdbcLine_Append(*this, spaces, step);
        pad -= step;
    }
}

const char *OdbcLine::End()
{
    // Three bytes include the terminator and fit exactly in the space kept free. The length stays
    // as it was, so a further Cell would overwrite the line end.
    memcpy(text + length, "\r\n", 3);
    return text;
}

void Odbc_HideSecret(char *text, size_t size, const char *secret)
{
    static const char mask[] = "****";
    size_t secretLength = strlen(secret);
    // An empty secret would match everywhere without advancing, and the loop below would fill the
    // buffer with masks.
    if (secretLength == 0 || size == 0)
        return;
    // Built apart from the text because a secret shorter than the mask makes it grow: hiding "ab"
    // in "ab ab" turns five characters into nine.
    char shown[1024];
    size_t used = 0;
    for (const char *at = text; *at != '\0' && used + 1 < sizeof shown;) {
        if (strncmp(at, secret, secretLength) == 0) {
            for (const char *m = mask; *m != '\0' && used + 1 < sizeof shown; m++)
                shown[used++] = *m;
            at += secretLength;
        } else {
            shown[used++] = *at++;
        }
    }
    shown[used] = '\0';
    Odbc_Format(text, size, "%s", shown);
}
