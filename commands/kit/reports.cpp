/*
 * The command messages with their numbers, the switch loop's answers, the
 * settings, the text of the last system error and the host window: the
 * same in every command library, each showing them in its own voice.
 */
#include <string.h>
#include "reports.h"

// Words the kit's error messages and gives each a fixed number, from 1000 to 1010, that the Report
// functions return after showing it. CommandName puts the command's word in the case kitVoice asks
// for, and kitVoice can also replace some texts. The Api functions build on these for a command's
// start: they read switches and settings, and turn a bad switch into an exit code.
CommandName::CommandName(const char *command)
{
    lstrcpynA(text, command, sizeof text);
    if (kitVoice.upperCaseWord)
        CharUpperA(text);
}

int ReportUnknownFlag(const char *command, char letter)
{
    // The letter is a lone char with no terminator, so the call that takes a length is used.
    CharUpperBuffA(&letter, 1);
    // The temporary CommandName lives until the whole call ends, so its text is still valid while
    // the message shows.
    ShowMessage("Command %s: Unknown flag %c.", CommandName(command).text, letter);
    return 1000;
}

int ReportTooFewArgs(const char *command)
{
    if (kitVoice.tooFewArgs) {
        // The voice's text goes in as an argument, so a percent sign in it stays literal.
        ShowMessage("%s", kitVoice.tooFewArgs);
        return 1002;
    }
    ShowMessage("Command %s: Too few arguments were given.", CommandName(command).text);
    return 1002;
}

int ReportFileNotFound(const char *command, const char *path)
{
    ShowMessage("Command %s: Cannot find the file %s.", CommandName(command).text, path);
    return 1003;
}

int ReportCannotCreate(const char *command, const char *path)
{
    ShowMessage("Command %s: Cannot create the file %s.", CommandName(command).text, path);
    return 1003;
}

int ReportWildCardMismatch(const char *command, const char *source, const char *target)
{
    ShowMessage("Command %s: The wild card specifications %s and %s do not match.",
                CommandName(command).text, source, target);
    return 1005;
}

int ReportWFlag(const char *command, const char *digits)
{
    ShowMessage("Command %s: The -W flag must be followed by %s.", CommandName(command).text, digits);
    return 1006;
}

int ReportNotQualified(const char *command, const char *path)
{
    ShowMessage("Command %s: Internal error, %s is not a fully qualified file name.",
                CommandName(command).text, path);
    return 1007;
}

int ReportIsDirectory(const char *command, const char *path)
{
    ShowMessage("Command %s: Internal error, %s is a directory not a file.",
                CommandName(command).text, path);
    return 1008;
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

SystemErrorText::SystemErrorText()
{
    // Read before anything else, since a later system call could replace it; construct this object
    // right after the call that failed.
    DWORD error = GetLastError();
    if (kitVoice.errorText)
        kitVoice.errorText(error, text, sizeof text);
    else if (FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, error, 0,
                       text, sizeof text, NULL) == 0)
        lstrcpynA(text, "<unknown error>", sizeof text);
}

HWND FindHostWindow(void)
{
    return FindWindowA(KORV_HOST_CLASS, NULL);
}

DWORD Api_Usage(const char *usage)
{
    ShowMessage("%s", usage);
    return 0;
}

DWORD Api_UnknownFlag(const OwnedRecord &record, char letter)
{
    // The message's number is dropped here; the command's exit code is plain 1.
    ReportUnknownFlag(record.word(), letter);
    return 1;
}

int Api_NoSwitches(const OwnedRecord &command, const char *usage, DWORD *exit)
{
    CommandRecord *r = command.r;
    int index = 1;
    char letter = UtilsGetFlag(r->argv, r->argc, &index, NULL);
    // No switch: the index, which started at 1 past the command word, goes back and *exit stays
    // untouched. A return of 0 means the command is over, with its code in *exit.
    if (letter == 0)
        return index;
    *exit = letter == '?' ? Api_Usage(usage) : Api_UnknownFlag(command, letter);
    return 0;
}

int Api_Setting(const char *key, int fallback)
{
    return (int)GetPrivateProfileIntA(KORVEX_SECTION, key, fallback, KORVEX_INI);
}

int Api_VerifySetting(const char *key, int fallback, int highest)
{
    int level = Api_Setting(key, fallback);
    // With highest 3, a setting of 7 gives 3 and one of -1 gives 0.
    return level < 0 ? 0 : level > highest ? highest : level;
}

int Api_VerifyLevel(const char *command, const char *value, int highest, int *level)
{
    // Exactly one digit passes: with highest 3, "2" gives level 2, while "4" and "12" are refused.
    // An empty value fails on its first character, before value[1] is read.
    if (value[0] >= '0' && value[0] <= '0' + highest && value[1] == '\0') {
        *level = value[0] - '0';
        return 1;
    }
    ReportWFlag(command, highest == 3 ? "0, 1, 2 or 3" : "0, 1, 2, 3 or 4");
    return 0;
}
