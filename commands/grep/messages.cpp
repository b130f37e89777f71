/*
 * The grep library's messages.  Unlike the basic library's, they go to the
 * system's message box directly, owned by the window that has the focus on
 * the calling thread (usually none).  The command messages of the basic
 * library's operand and walk pieces (compiled in) name grep as it is typed.
 */
#include <stdarg.h>
#include "grepint.h"
#include "korvfmt.h"

void ShowMessage(const char *format, ...)
{
    char text[KORV_MESSAGE_SIZE];
    va_list args;
    va_start(args, format);
    KorvFormatV(text, sizeof text, format, args);
    va_end(args);
    MessageBoxA(GetFocus(), text, "Korvex grep", MB_OK | MB_ICONEXCLAMATION);
}

void RegexError(const char *message)
{
    ShowMessage("Regular expression error: %s", message);
}

CommandName::CommandName(const char *command)
{
    lstrcpynA(text, command, sizeof text);
}

int ReportTooFewArgs(const char *)
{
    ShowMessage("Too few arguments:\r\n%s", GREP_USAGE);
    return 1002;
}

int ReportNotQualified(const char *, const char *path)
{
    ShowMessage("Command grep: Internal error, %s is not a fully qualified file name.", path);
    return 1007;
}

int ReportPathTooLong(const char *, const char *path)
{
    ShowMessage("Command grep: A path would be longer than 255 characters: %s", path);
    return 1009;
}

/* Not reached by grep, which names no target and no device. */
int ReportWildCardMismatch(const char *, const char *source, const char *target)
{
    ShowMessage("Command grep: The wild card specifications %s and %s do not match.", source, target);
    return 1005;
}

int ReportDeviceName(const char *, const char *path)
{
    ShowMessage("Command grep: %s is the name of a device, not of a file.", path);
    return 1010;
}
