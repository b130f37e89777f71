/* The library's message routine: the caption "Korvex ODBC", at most 255 characters. */
#include <stdarg.h>
#include "odbcint.h"
#include "korvfmt.h"

void ShowMessage(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    KorvMessageV("Korvex ODBC", MB_OK | MB_ICONEXCLAMATION, format, args);
    va_end(args);
}

void Odbc_UnknownFlag(char letter)
{
    CharUpperBuffA(&letter, 1);
    ShowMessage("Command ODBC: Unknown flag %c.", letter);
}
