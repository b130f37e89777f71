/*
 * Find in a display box, through the system's modeless Find dialog.  Only
 * one Find dialog may be open on the whole desktop, whichever thread or
 * process asks, so its state lives in a section that every process loading
 * this library shares.  The search copy is a pointer into the heap of the
 * process that opened the dialog and is only used and freed there.
 */
#include <string.h>
#include <stdio.h>
#include "korvlazy.h"
#include "korvutil.h"
#include "displaybox_int.h"
#include "displaybuf_fill.h"
#include "utilsint.h"

#define SHARED __attribute__((section(".shared"), shared))

static HWND findDialog SHARED = 0;      /* the open Find dialog, or null */
static HWND findControl SHARED = 0;     /* the text control being searched */
static char *findCopy SHARED = 0;       /* its text when the dialog opened */
static DWORD findProcess SHARED = 0;    /* the process that owns the three */

/* Per process: the request the open dialog works on (it must outlive the
 * dialog's opening), the pattern kept from one search to the next, and the
 * length of the search copy. */
static FINDREPLACEA findRequest;
static char findPattern[256];
static DWORD findCopyLength;

/* Forgets the Find state; the search copy is freed by its own process. */
static void Find_Clear(void)
{
    if (findProcess == GetCurrentProcessId() && findCopy)
        HeapFree(GetProcessHeap(), 0, findCopy);
    findCopy = NULL;
    findControl = NULL;
    findDialog = NULL;
    findProcess = 0;
}

/* True while a Find dialog is open anywhere.  A dialog that is no window
 * any more (its process ended without closing it) no longer counts. */
static bool Find_IsOpen(void)
{
    if (findDialog == NULL)
        return false;
    if (IsWindow(findDialog))
        return true;
    Find_Clear();
    return false;
}

void DisplayBox_Find(HWND box)
{
    MSG msg;

    if (Find_IsOpen())
        return;
    DisplayBoxData *data = DisplayBox_Data(box);
    if (!DisplayBox_HasText(box, data->text))
        return;
    DWORD length;
    char *copy = DisplayBox_CopyText(data->text, &length);
    if (copy == NULL)
        return;

    memset(&findRequest, 0, sizeof findRequest);
    findRequest.lStructSize = sizeof findRequest;
    findRequest.hwndOwner = box;
    findRequest.Flags = FR_NOUPDOWN | FR_NOWHOLEWORD;
    findRequest.lpstrFindWhat = findPattern;
    findRequest.wFindWhatLen = sizeof findPattern;
    auto findText = KORV_COMDLG(FindTextA);
    HWND dialog = findText ? findText(&findRequest) : NULL;
    if (dialog == NULL) {
        HeapFree(GetProcessHeap(), 0, copy);
        return;
    }
    findCopy = copy;
    findCopyLength = length;
    findControl = data->text;
    findProcess = GetCurrentProcessId();
    findDialog = dialog;

    /* The dialog's messages on the box's thread until it has closed (its
     * closing clears findDialog), or the thread is asked to quit. */
    while (findDialog == dialog && IsWindow(dialog)) {
        BOOL got = GetMessageA(&msg, NULL, 0, 0);
        if (got == 0)
            PostQuitMessage((int)msg.wParam);
        if (got <= 0)
            break;
        if (!IsDialogMessageA(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    if (findDialog == dialog) {
        DestroyWindow(dialog);
        Find_Clear();
    }
}

void DisplayBox_EndFind(HWND box)
{
    DisplayBoxData *data = DisplayBox_Data(box);
    if (data == NULL || findProcess != GetCurrentProcessId() || findControl != data->text)
        return;
    HWND dialog = findDialog;
    Find_Clear();
    if (IsWindow(dialog))
        DestroyWindow(dialog);
}

/* The system's ANSI upper-case mapping of every character. */
static const unsigned char *Find_UpperTable(void)
{
    static unsigned char upper[256];
    static bool made;
    if (!made) {
        for (int i = 0; i < 256; i++)
            upper[i] = (unsigned char)i;
        CharUpperBuffA((char *)upper + 1, 255);
        made = true;
    }
    return upper;
}

/* Selects the next occurrence after the selection, or says it is not
 * there. */
static void Find_Next(HWND box, const FINDREPLACEA *find)
{
    DisplayBoxData *data = DisplayBox_Data(box);
    CHARRANGE selection;

    if (data == NULL || findCopy == NULL || findProcess != GetCurrentProcessId()) {
        MessageBeep(0);
        return;
    }
    SendMessageA(data->text, EM_EXGETSEL, 0, (LPARAM)&selection);
    const unsigned char *upper = (find->Flags & FR_MATCHCASE) ? NULL : Find_UpperTable();
    long at = DisplayText_Find(findCopy, findCopyLength, (size_t)selection.cpMax,
                               find->lpstrFindWhat, upper);
    if (at >= 0) {
        CHARRANGE found = { at, at + (LONG)strlen(find->lpstrFindWhat) };
        SendMessageA(data->text, EM_EXSETSEL, 0, (LPARAM)&found);
        SendMessageA(data->text, EM_SCROLLCARET, 0, 0);
        return;
    }
    char text[sizeof findPattern + 16];
    _snprintf(text, sizeof text, "\"%s\" not found", find->lpstrFindWhat);
    text[sizeof text - 1] = '\0';
    MsgBox(findDialog, text, "Find", 48);
}

void DisplayBox_OnFindMessage(HWND box, const FINDREPLACEA *find)
{
    if (find->Flags & FR_DIALOGTERM)
        Find_Clear();
    else if (find->Flags & FR_FINDNEXT)
        Find_Next(box, find);
    else
        MessageBeep(0);
}
