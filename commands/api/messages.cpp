/*
 * The library's message routines under its own caption.  The command
 * messages that every library shares are in reports.cpp.
 */
#include <stdarg.h>
#include <string.h>
#include "apiint.h"
#include "korvfmt.h"

#define API_CAPTION "Korvex"

void ShowMessage(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    KorvMessageV(API_CAPTION, MB_OK | MB_ICONEXCLAMATION, format, args);
    va_end(args);
}

/* IDOK or IDCANCEL. */
int AskOkCancel(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int result = KorvMessageV(API_CAPTION, MB_OKCANCEL | MB_ICONQUESTION, format, args);
    va_end(args);
    return result;
}

/* IDYES or IDNO. */
int AskYesNo(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int result = KorvMessageV(API_CAPTION, MB_YESNO | MB_ICONQUESTION, format, args);
    va_end(args);
    return result;
}
