/*
 * The library's message routine, and the command messages of the basic
 * library's operand preparation (compiled in), under this library's
 * caption.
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

void Api_Format(char *out, size_t size, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    KorvFormatV(out, size, format, args);
    va_end(args);
}

CommandName::CommandName(const char *command)
{
    lstrcpynA(text, command, sizeof text);
    CharUpperA(text);
}

int ReportTooFewArgs(const char *command)
{
    ShowMessage("Command %s: Too few arguments were given.", CommandName(command).text);
    return 1002;
}

int ReportWildCardMismatch(const char *command, const char *source, const char *target)
{
    ShowMessage("Command %s: The wild card specifications %s and %s do not match.",
                CommandName(command).text, source, target);
    return 1005;
}

int ReportPathTooLong(const char *command, const char *path)
{
    ShowMessage("Command %s: A path would be longer than 255 characters: %s",
                CommandName(command).text, path);
    return 1009;
}

int ReportDeviceName(const char *command, const char *path)
{
    ShowMessage("Command %s: %s is the name of a device, not of a file.", CommandName(command).text, path);
    return 1010;
}

void Rec_UnknownFlag(char letter)
{
    CharUpperBuffA(&letter, 1);
    ShowMessage("Command RECONCILE: Unknown flag %c.", letter);
}
