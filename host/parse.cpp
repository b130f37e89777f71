#include <windows.h>
#include <stdarg.h>
#include "korvutil.h"
#include "korvfmt.h"
#include "cmdline.h"
#include "hostbox.h"
#include "parse.h"

int ParseCommandLine(const char *typed, CommandRecord *record)
{
    char word[KORV_LINE_SIZE];
    char expansion[KORV_LINE_SIZE];

    const char *rest = Cmdline_CommandWord(typed, word, sizeof word);
    if (rest == NULL)
        return 0;

    // The word is also passed as the default, so a word without an entry expands to itself.
    GetPrivateProfileStringA("Abbreviations", word, word, expansion, KORV_TYPED_MAX + 1, KORVEX_INI);

    switch (Cmdline_Fill(record, expansion, rest)) {
    case CMDLINE_OK:
        return 1;
    case CMDLINE_TOO_LONG:
        HostMessage("The definition for \"%s\" makes the command you have entered too long.", word);
        return 0;
    case CMDLINE_TOO_MANY:
        HostMessage("You have entered too many arguments, a maximum of %i arguments is allowed.",
                    KORV_MAX_ARGS);
        return 0;
    }
    return 0;
}

void FormExportName(const char *word, char *name, size_t size)
{
    lstrcpynA(name, word, (int)size);
    CharLowerA(name);
    CharUpperBuffA(name, 1);
}

void HostMessage(const char *format, ...)
{
    char text[KORV_MESSAGE_SIZE];
    va_list args;

    va_start(args, format);
    KorvFormatV(text, sizeof text, format, args);
    va_end(args);
    HostBox_Show(HOSTBOX_NOTE, MB_OK | MB_ICONEXCLAMATION, text);
}
