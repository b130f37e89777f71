/*
 * hello.dll: the sample command library.  Its one command, hello, reads a
 * switch, checks its operand, shows a cancel box over a long loop and its
 * result in a display box, and frees its record on every way out.
 */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include "korvcmd.h"
#include "korvutil.h"
#include "hello_res.h"

#define HELLO_CAPTION "Korvex Hello"
#define HELLO_USAGE "hello [-a -c<count>] [<name>] - greet a name, once or count times."
#define HELLO_MAX_COUNT 100000

static HINSTANCE helloInstance;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        helloInstance = instance;
    return TRUE;
}

/* Every message of the library: its caption, the exclamation icon. */
static void Hello_Message(const char *text)
{
    MsgBox(NULL, text, HELLO_CAPTION, MB_OK | MB_ICONEXCLAMATION);
}

static INT_PTR CALLBACK Hello_AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

/* The greetings, count lines, with a cancel box while they are made.
 * 0 when done, 1 when the user cancelled or memory ran out. */
static DWORD Hello_Greet(const char *name, long count)
{
    int cancel = CANCEL_RUNNING;
    DisplayBuf *buf = DisplayBufAllocate();
    HWND cancelBox = UtilsCancelBox(NULL, HELLO_CAPTION, "Greeting...", &cancel);
    DWORD exitCode = buf && cancelBox ? 0 : 1;
    for (long i = 1; exitCode == 0 && i <= count; i++) {
        char line[300];
        _snprintf(line, sizeof line, "%ld: Hello, %.255s!\r\n", i, name);
        line[sizeof line - 1] = '\0';
        if (!DisplayBufAddText(buf, line))
            exitCode = 1;
        /* The cancel box needs its messages served while the loop runs. */
        UtilsYield(cancelBox);
        if (cancel != CANCEL_RUNNING)
            exitCode = 1;
    }
    if (cancelBox)
        UtilsCancelBoxDestroy(cancelBox);
    if (exitCode != 0) {
        if (buf)
            DisplayBufFree(buf);
        return exitCode;
    }
    HWND box = DisplayBoxModeless(NULL, HELLO_CAPTION, NULL, DISPLAY_BUTTON_OK, NULL);
    if (box == NULL) {
        DisplayBufFree(buf);
        return 1;
    }
    DisplayBufSetText(box, buf, 1);     /* the box owns the buffer now */
    DisplayBoxModelessEnable(box);
    DisplayBoxWait(box);
    return 0;
}

/* The command's work on its record: switches, checks, work, report. */
static DWORD Hello_Run(const CommandRecord *r)
{
    long count = 1;
    int index = 1;
    char *value;
    char letter;

    while ((letter = UtilsGetFlag((char **)r->argv, r->argc, &index, &value)) != 0) {
        switch (letter) {
        case '?':
            Hello_Message(HELLO_USAGE);
            return 0;
        case 'A':
            DialogBoxParamA(helloInstance, "AboutBox32", NULL, Hello_AboutProc, 0);
            return 0;
        case 'C':
            count = strtol(value, NULL, 10);
            if (count < 1 || count > HELLO_MAX_COUNT) {
                Hello_Message("Command HELLO: -c needs a count from 1 to 100000.");
                return 1;
            }
            break;
        default: {
            char text[64];
            _snprintf(text, sizeof text, "Command HELLO: Unknown flag %c.", letter);
            text[sizeof text - 1] = '\0';
            Hello_Message(text);
            return 1;
        }
        }
    }
    if (r->argc - index > 1) {
        Hello_Message("Command HELLO: Too many arguments were given.");
        return 1;
    }
    return Hello_Greet(index < r->argc ? r->argv[index] : "world", count);
}

/* The export: the command owns its record and frees it on every way out. */
extern "C" DWORD WINAPI Hello(LPVOID record)
{
    CommandRecord *r = (CommandRecord *)record;
    DWORD exitCode = Hello_Run(r);
    HeapFree(GetProcessHeap(), 0, r);
    return exitCode;
}
