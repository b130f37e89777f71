/*
 * The window-free texts of the ODBC query listing: how each SQL type is
 * fetched and shown, the column widths and the tab-separated lines.  The
 * system's date and time formats come from the caller, so that this code
 * builds without the system's headers.  Every text goes into a buffer of a
 * stated size and is cut to fit.
 */
#ifndef ODBCTEXT_H
#define ODBCTEXT_H

#include <stddef.h>
#include <stdint.h>

/* SQL types as SQLDescribeCol reports them (the ODBC 2.0 numbers). */
enum OdbcSqlType {
    ODBC_SQL_CHAR = 1,
    ODBC_SQL_NUMERIC = 2,
    ODBC_SQL_DECIMAL = 3,
    ODBC_SQL_INTEGER = 4,
    ODBC_SQL_SMALLINT = 5,
    ODBC_SQL_FLOAT = 6,
    ODBC_SQL_REAL = 7,
    ODBC_SQL_DOUBLE = 8,
    ODBC_SQL_DATE = 9,
    ODBC_SQL_TIME = 10,
    ODBC_SQL_TIMESTAMP = 11,
    ODBC_SQL_VARCHAR = 12,
    ODBC_SQL_LONGVARCHAR = -1,
    ODBC_SQL_TINYINT = -6,
    ODBC_SQL_BIT = -7,
};

/* The C types a value is fetched as (the numbers SQLGetData takes). */
enum OdbcCType {
    ODBC_C_NONE = 0,            /* an unsupported type: not fetched */
    ODBC_C_CHAR = 1,
    ODBC_C_LONG = 4,
    ODBC_C_SHORT = 5,
    ODBC_C_FLOAT = 7,
    ODBC_C_DOUBLE = 8,
    ODBC_C_DATE = 9,
    ODBC_C_TIME = 10,
    ODBC_C_TIMESTAMP = 11,
    ODBC_C_TINYINT = -6,
    ODBC_C_BIT = -7,
};

#define ODBC_CHAR_FETCH_SIZE 1024   /* a character value as fetched */
#define ODBC_VALUE_TEXT_SIZE 256    /* a value's text: at most 254 characters shown */
#define ODBC_VALUE_TEXT_MAX 254
#define ODBC_LINE_SIZE 16384        /* an output line, its CR LF and terminator included */
#define ODBC_NAME_SIZE 256          /* a column name: 255 characters */
#define ODBC_FALLBACK_WIDTH 16

/* How a column of the SQL type is fetched: the C type and the size of the
 * value's storage; ODBC_C_NONE and 0 for a type the listing does not show. */
struct OdbcFetch {
    int cType;
    int size;
};
OdbcFetch Odbc_FetchFor(int sqlType);

/* The records the date and time types are fetched into (the layout of
 * ODBC's DATE_STRUCT, TIME_STRUCT and TIMESTAMP_STRUCT). */
struct OdbcDate {
    int16_t year;
    uint16_t month, day;
};
struct OdbcTime {
    uint16_t hour, minute, second;
};
struct OdbcTimestamp {
    int16_t year;
    uint16_t month, day, hour, minute, second;
    uint32_t fraction;
};

/* The system's short date and time of a value into out (size bytes);
 * false when the system cannot show it. */
struct OdbcClock {
    bool (*date)(const OdbcDate &date, char *out, size_t size);
    bool (*time)(const OdbcTime &time, char *out, size_t size);
};

/* The text shown for a value fetched as Odbc_FetchFor says, into out
 * (ODBC_VALUE_TEXT_SIZE bytes).  A column without a value (unsupported,
 * not fetched, or NULL, whatever its type) shows "(null)".  A date or
 * time the system cannot show (before 1601, for instance) is written as
 * "yyyy-mm-dd" and "hh:mm:ss". */
void Odbc_ValueText(int sqlType, int scale, const void *value, const OdbcClock &clock, char *out);

/* "%g" with the exponent written with a sign and at least three digits
 * ("1e+020"), whatever the C runtime writes. */
void Odbc_FormatG(double value, char *out, size_t size);

/* A column's width for output: its display width when that lies from 1 to
 * 255, else 16. */
int Odbc_ColumnWidth(unsigned long displayWidth);
/* The display width after the header: widened to the name's length when
 * the name is longer than the column's width. */
unsigned long Odbc_HeaderWidth(unsigned long displayWidth, size_t nameLength);

/* One output line: cells padded to their widths ("%-*s", a longer text
 * whole), a tab between them, CR LF at the end.  A line longer than the
 * line buffer is cut, and still ends with CR LF. */
struct OdbcLine {
    char text[ODBC_LINE_SIZE];
    size_t length = 0;
    int cells = 0;

    OdbcLine() { text[0] = '\0'; }
    void Cell(const char *value, int width);
    /* The finished line ("\r\n" added). */
    const char *End();
};

/* Every occurrence of secret (when not empty) in text becomes "****", so
 * that a password a driver repeats in its message is not shown. */
void Odbc_HideSecret(char *text, size_t size, const char *secret);

#endif
