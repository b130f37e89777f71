/*
 * The library's message routine: the basic library's command messages
 * (compiled in) show under this library's caption through it.
 */
#include <stdarg.h>
#include "recint.h"
#include "korvfmt.h"

#define REC_CAPTION "Korvex Reconcile"

void ShowMessage(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    KorvMessageV(REC_CAPTION, MB_OK | MB_ICONEXCLAMATION, format, args);
    va_end(args);
}

void Rec_UnknownFlag(char letter)
{
    CharUpperBuffA(&letter, 1);
    ShowMessage("Command RECONCILE: Unknown flag %c.", letter);
}
