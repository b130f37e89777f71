/*
 * The calculator's number texts.  The system's C run-time writes at least
 * three exponent digits ("1e+020") where other run-times write two; the
 * engine widens the exponent itself, so that the lists read the same
 * wherever the engine runs.
 */
#include <math.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include "calcengine.h"
#include "korvfmt.h"

static void Calc_Print(char *out, size_t size, const char *format, ...) __attribute__((format(printf, 3, 4)));
static void Calc_Print(char *out, size_t size, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    KorvFormatV(out, size, format, args);
    va_end(args);
}

/* Copies raw into out, giving an exponent ("e+20") at least three digits. */
static void Calc_WidenExponent(const char *raw, char *out, size_t size)
{
    const char *e = strchr(raw, 'e');
    if (e == NULL) {
        Calc_Print(out, size, "%s", raw);
        return;
    }
    const char *digits = e + 1;
    if (*digits == '+' || *digits == '-')
        digits++;
    size_t count = strlen(digits);
    const char *zeros = count >= 3 ? "" : count == 2 ? "0" : "00";
    Calc_Print(out, size, "%.*s%s%s", (int)(digits - raw), raw, zeros, digits);
}

void CalcFormatNumber(double value, CalcStyle style, char *out, size_t size)
{
    if (isnan(value)) {
        Calc_Print(out, size, "nan");
        return;
    }
    if (isinf(value)) {
        Calc_Print(out, size, value < 0 ? "-inf" : "inf");
        return;
    }
    char raw[512];      /* "%f" of the largest double has 317 characters */
    Calc_Print(raw, sizeof raw, style == CALC_TEN_DIGITS ? "%.10g" : style == CALC_SHORT ? "%g" : "%f",
               value);
    Calc_WidenExponent(raw, out, size);
}

void CalcStackText(double value, CalcBase base, char *out, size_t size)
{
    static const struct {
        const char *prefix;
        unsigned shift;         /* bits per digit */
    } bases[] = { { "", 0 }, { "0x", 4 }, { "0o", 3 }, { "0b", 1 } };
    /* 2^63: every whole double below it in magnitude fits 64 bits. */
    const double limit = 9223372036854775808.0;
    if (base == CALC_DECIMAL || !(value >= -limit && value < limit) || value != floor(value)) {
        CalcFormatNumber(value, CALC_TEN_DIGITS, out, size);
        return;
    }
    uint64_t magnitude = (uint64_t)fabs(value);
    unsigned shift = bases[base].shift;
    char digits[65];
    size_t at = sizeof digits - 1;
    digits[at] = '\0';
    do {
        digits[--at] = "0123456789ABCDEF"[magnitude & ((1u << shift) - 1)];
        magnitude >>= shift;
    } while (magnitude != 0);
    Calc_Print(out, size, "%s%s%s", value < 0 ? "-" : "", bases[base].prefix, digits + at);
}

void CalcPlainText(double value, CalcBase base, char *out, size_t size)
{
    if (isnan(value) || isinf(value) || (base != CALC_DECIMAL && value == floor(value))) {
        CalcStackText(value, base, out, size);
        return;
    }
    char raw[64];
    for (int digits = 15; digits <= 17; digits++) {
        Calc_Print(raw, sizeof raw, "%.*g", digits, value);
        if (strtod(raw, NULL) == value)
            break;
    }
    Calc_WidenExponent(raw, out, size);
}

void CalcMemoryText(int cell, const double *value, char *out, size_t size)
{
    if (value == NULL) {
        Calc_Print(out, size, "%i:", cell);
        return;
    }
    char number[CALC_NUMBER_SIZE];
    CalcFormatNumber(*value, CALC_SHORT, number, sizeof number);
    Calc_Print(out, size, "%i:  %s", cell, number);
}
