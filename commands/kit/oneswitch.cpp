/* The one switch of the process and network commands, and error texts. */
#include <stdio.h>
#include "oneswitch.h"
#include "about.h"

int OneSwitch_Read(const OneSwitch &command, CommandRecord *r, DWORD *exit)
{
    int index = 1;
    char letter = UtilsGetFlag(r->argv, r->argc, &index, NULL);
    switch (letter) {
    case 0:
        return index;
    case '?':
        ShowMessage("%s", command.usage);
        *exit = 0;
        break;
    case 'A': {
        HWND owner = command.aboutOwnedByFocus ? GetFocus() : NULL;
        DialogBoxParamA(command.library, "AboutBox32", owner, AboutProc, 0);
        *exit = 0;
        break;
    }
    default:
        ShowMessage("Command %s: Unknown flag %c.", command.name, letter);
        *exit = 1;
        break;
    }
    return 0;
}

ErrorCodeText::ErrorCodeText(DWORD code)
{
    if (FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, code, 0,
                       text, sizeof text, NULL) == 0) {
        _snprintf(text, sizeof text, "System error %lu.\r\n", code);
        text[sizeof text - 1] = '\0';
    }
}
