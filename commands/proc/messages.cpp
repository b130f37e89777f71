/* The library's message routine: the caption "Korvex Process Functions". */
#include <stdarg.h>
#include "procint.h"
#include "korvfmt.h"

void ShowMessage(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    KorvMessageV("Korvex Process Functions", MB_OK | MB_ICONEXCLAMATION, format, args);
    va_end(args);
}
