/*
 * The grep library's voice.  Unlike the basic library's, its messages go to
 * the system's message box directly, owned by the window that has the focus
 * on the calling thread (usually none), and the kit's command messages name
 * grep as it is written.
 */
#include <stdarg.h>
#include "grepint.h"

static int Grep_Message(const char *caption, UINT style, const char *format, va_list args)
{
    char text[KORV_MESSAGE_SIZE];
    KorvFormatV(text, sizeof text, format, args);
    return MessageBoxA(GetFocus(), text, caption, style);
}

const KitVoice kitVoice = {
    "Korvex grep", Grep_Message,
    false,      /* "Command grep: ..." */
    "Too few arguments:\r\n" GREP_USAGE,
    NULL,
};

void RegexError(const char *message)
{
    ShowMessage("Regular expression error: %s", message);
}
