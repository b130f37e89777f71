/* The Print command of a display box: its text as one print job. */
#include <stdio.h>
#include <string.h>
#include <windows.h>
#include "printengine.h"
#include "utilsint.h"

#define PRINT_LINE_SIZE 256

void PrintDisplayBoxText(HWND box, HWND textControl, const char *title)
{
    /* An empty control still counts one line. */
    int lines = (int)SendMessageA(textControl, EM_GETLINECOUNT, 0, 0);
    if (lines <= 0 || SendMessageA(textControl, WM_GETTEXTLENGTH, 0, 0) == 0) {
        UtilsMessage("The display box \"%.254s\" is empty.", title);
        return;
    }
    if (!PrintBegin(box))
        return;
    PrintNewPage();
    char text[PRINT_LINE_SIZE + 16];
    _snprintf(text, sizeof text, "Printing\r\n%.254s", title);
    text[sizeof text - 1] = '\0';
    PrintStatus(text);

    for (int i = 0; i < lines; i++) {
        /* Lines are cut at 255 characters: far wider than any page. */
        char line[PRINT_LINE_SIZE];
        *(WORD *)line = PRINT_LINE_SIZE - 1;
        LRESULT got = SendMessageA(textControl, EM_GETLINE, (WPARAM)i, (LPARAM)line);
        size_t length = got < 0 ? 0 : (size_t)got < sizeof line ? (size_t)got : sizeof line - 1;
        while (length > 0 && (line[length - 1] == '\r' || line[length - 1] == '\n'))
            length--;
        line[length] = '\0';
        if (!PrintLine(line))
            break;
    }
    PrintEnd();
}
