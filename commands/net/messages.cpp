/* The library's message and question routines: the caption "Korvex Net". */
#include <stdarg.h>
#include "netint.h"
#include "korvfmt.h"

#define NET_CAPTION "Korvex Net"

void ShowMessage(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    KorvMessageV(NET_CAPTION, MB_OK | MB_ICONEXCLAMATION, format, args);
    va_end(args);
}

int Net_AskYesNo(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    // The answer is held so that va_end runs before the return; the caller gets KorvMessageV's
    // result unchanged.
    int answer = KorvMessageV(NET_CAPTION, MB_YESNO | MB_ICONEXCLAMATION, format, args);
    va_end(args);
    return answer;
}
