/* The library's voice, the caption "Korvex Net", and its question routine. */
#include "netint.h"

const KitVoice kitVoice = {
    "Korvex Net", KorvMessageV,
    true,
    NULL, NULL,
};

int Net_AskYesNo(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int answer = KorvMessageV(kitVoice.caption, MB_YESNO | MB_ICONEXCLAMATION, format, args);
    va_end(args);
    return answer;
}
