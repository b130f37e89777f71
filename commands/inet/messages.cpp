/*
 * The library's voice: its caption, messages of up to 4095 characters, and
 * the text of a system error, which knows WinINet's own error numbers.
 */
#include <stdarg.h>
#include "inetint.h"

static int Inet_Message(const char *caption, UINT style, const char *format, va_list args)
{
    char text[INET_MESSAGE_SIZE];
    KorvFormatV(text, sizeof text, format, args);
    return MsgBox(NULL, text, caption, style);
}

/* The system's text for the error, else the one in WinINet's message table
 * (its numbers, 12000 and up, are not the system's). */
static void Inet_ErrorText(DWORD error, char *text, size_t size)
{
    if (size > 512)
        size = 512;
    lstrcpynA(text, "<unknown error>", (int)size);
    if (FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, error, 0,
                       text, (DWORD)size - 1, NULL) != 0)
        return;
    HMODULE wininet = LoadLibraryA("wininet.dll");
    if (wininet == NULL)
        return;
    if (FormatMessageA(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS, wininet, error, 0,
                       text, (DWORD)size - 1, NULL) == 0)
        lstrcpynA(text, "<unknown error>", (int)size);
    FreeLibrary(wininet);
}

const KitVoice kitVoice = {
    INET_CAPTION, Inet_Message,
    true,
    NULL,
    Inet_ErrorText,
};
