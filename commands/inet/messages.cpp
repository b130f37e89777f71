/*
 * The library's message routine, bounded formatting and the text of the
 * last system error, which knows WinINet's own error numbers.
 */
#include <stdarg.h>
#include "inetint.h"
#include "korvfmt.h"

void ShowMessage(const char *format, ...)
{
    char text[INET_MESSAGE_SIZE];
    va_list args;
    va_start(args, format);
    KorvFormatV(text, sizeof text, format, args);
    va_end(args);
    MsgBox(NULL, text, INET_CAPTION, MB_OK | MB_ICONEXCLAMATION);
}

/* The system's text for the error, else the one in WinINet's message table
 * (its numbers, 12000 and up, are not the system's). */
SystemErrorText::SystemErrorText()
{
    const DWORD size = sizeof text < 512 ? sizeof text : 512;
    DWORD error = GetLastError();
    lstrcpynA(text, "<unknown error>", size);
    if (FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, error, 0,
                       text, size - 1, NULL) != 0)
        return;
    HMODULE wininet = LoadLibraryA("wininet.dll");
    if (wininet == NULL)
        return;
    if (FormatMessageA(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS, wininet, error, 0,
                       text, size - 1, NULL) == 0)
        lstrcpynA(text, "<unknown error>", size);
    FreeLibrary(wininet);
}
