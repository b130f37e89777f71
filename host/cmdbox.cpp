#include <windows.h>
#include <string.h>
#include "korvcmd.h"
#include "parse.h"
#include "cmdbox.h"

#define TEXT_TOO_LONG "The command you have entered is too long: a command line may hold at most " \
    "%i characters."

static HostWindow *CommandBox_Host(HWND edit)
{
    return (HostWindow *)GetWindowLongPtrA(edit, GWLP_USERDATA);
}

/* The length of the clipboard's text as the edit field pastes it: a
 * one-line field takes the text up to its first line break. */
static size_t CommandBox_PasteLength(HWND edit)
{
    size_t length = 0;
    if (!IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboard(edit))
        return 0;
    HANDLE data = GetClipboardData(CF_TEXT);
    const char *text = data ? (const char *)GlobalLock(data) : NULL;
    if (text != NULL) {
        const char *end = strchr(text, '\n');
        length = end ? (size_t)(end - text) : strlen(text);
        if (end && length > 0 && text[length - 1] == '\r')
            length--;
        GlobalUnlock(data);
    }
    CloseClipboard();
    return length;
}

/* 1 when the paste fits the line the host reads; otherwise the user is
 * told and the box keeps its text.  The field itself would cut the
 * pasted text to fit, and the line would run cut. */
static int CommandBox_PasteFits(HWND edit)
{
    DWORD start = 0, end = 0;
    SendMessageA(edit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    size_t kept = (size_t)GetWindowTextLengthA(edit) - (end - start);
    if (kept + CommandBox_PasteLength(edit) <= KORV_TYPED_MAX)
        return 1;
    HostMessage(TEXT_TOO_LONG, KORV_TYPED_MAX);
    return 0;
}

static LRESULT CALLBACK CommandBox_Proc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HostWindow *host = CommandBox_Host(edit);
    switch (msg) {
    case WM_PASTE:
        if (!CommandBox_PasteFits(edit))
            return 0;
        break;
    }
    return CallWindowProcA(host->editProc, edit, msg, wParam, lParam);
}

void CommandBox_Attach(HostWindow *host)
{
    HWND edit = FindWindowExA(host->command, NULL, "Edit", NULL);
    if (edit == NULL)
        return;
    SendMessageA(host->command, CB_LIMITTEXT, KORV_TYPED_MAX, 0);
    SetWindowLongPtrA(edit, GWLP_USERDATA, (LONG_PTR)host);
    host->editProc = (WNDPROC)SetWindowLongPtrA(edit, GWLP_WNDPROC, (LONG_PTR)CommandBox_Proc);
}

int CommandBox_LineFits(HostWindow *host)
{
    if (GetWindowTextLengthA(host->command) <= KORV_TYPED_MAX)
        return 1;
    HostMessage(TEXT_TOO_LONG, KORV_TYPED_MAX);
    return 0;
}
