/* The library's message routine: the caption "Korvex Lpr", at most 255 characters. */
#include <stdarg.h>
#include "lprint.h"
#include "korvfmt.h"

void ShowMessage(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    KorvMessageV("Korvex Lpr", MB_OK | MB_ICONEXCLAMATION, format, args);
    va_end(args);
}
