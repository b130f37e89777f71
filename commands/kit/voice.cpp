/* The message routines, each showing its box in the library's voice. */
#include "voice.h"

void ShowMessage(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    kitVoice.message(kitVoice.caption, MB_OK | MB_ICONEXCLAMATION, format, args);
    va_end(args);
}

void ShowInformation(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    kitVoice.message(kitVoice.caption, MB_OK | MB_ICONINFORMATION, format, args);
    va_end(args);
}

int AskOkCancel(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int result = kitVoice.message(kitVoice.caption, MB_OKCANCEL | MB_ICONQUESTION, format, args);
    va_end(args);
    return result;
}

int AskYesNo(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int result = kitVoice.message(kitVoice.caption, MB_YESNO | MB_ICONQUESTION, format, args);
    va_end(args);
    return result;
}
