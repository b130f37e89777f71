/*
 * The cancel box: a modeless progress window with a Cancel button that
 * sets the owning command's cancel flag.  It belongs to the thread that
 * creates it and is served by that thread's UtilsYield; the flag pointer
 * lives in the dialog's user data, so any thread can signal through it.
 */
#include "korvutil.h"
#include "boxes.h"
#include "cancelbox_res.h"
#include "utilsint.h"

struct CancelBoxStart {
    const char *title;
    const char *text;
    int *flag;
};

static int *CancelBox_Flag(HWND box)
{
    return (int *)GetWindowLongPtrA(box, DWLP_USER);
}

void Boxes_Initialise(HWND dlg, const char *title, const char *text)
{
    SetForegroundWindow(dlg);
    if (title)
        SetWindowTextA(dlg, title);
    SetDlgItemTextA(dlg, IDC_BOX_TEXT, text ? text : "");
    SendDlgItemMessageA(dlg, IDC_BOX_TEXT, WM_SETFONT, (WPARAM)GetStockObject(ANSI_VAR_FONT), FALSE);
}

static void CancelBox_OnInitDialog(HWND dlg, const CancelBoxStart *start)
{
    Boxes_Initialise(dlg, start->title, start->text);
    if (start->flag)
        *start->flag = CANCEL_RUNNING;
    SetWindowLongPtrA(dlg, DWLP_USER, (LONG_PTR)start->flag);
}

/* Command 1 stops the work, command 2 (Cancel) cancels it; the box stays
 * until its command destroys it. */
static void CancelBox_OnCommand(HWND dlg, int id)
{
    volatile int *flag = CancelBox_Flag(dlg);
    if (flag)
        *flag = id;
}

extern "C" INT_PTR CALLBACK UtilsCancelProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        CancelBox_OnInitDialog(dlg, (const CancelBoxStart *)lParam);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == CANCEL_STOPPED || LOWORD(wParam) == CANCEL_BY_USER) {
            CancelBox_OnCommand(dlg, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

/* Opens the box in the foreground with the focus; the flag (when given) is
 * cleared at once.  Null after a message when the box cannot be made. */
extern "C" HWND WINAPI UtilsCancelBox(HWND owner, const char *title, const char *text, int *flag)
{
    CancelBoxStart start = { title, text, flag };
    HWND box = CreateDialogParamA(utilInstance, "CancelBox", owner, UtilsCancelProc, (LPARAM)&start);
    if (box == NULL) {
        UtilsMessage("A system error has occurred: Cannot create the Cancel dialog box.");
        return NULL;
    }
    SetForegroundWindow(box);
    SetFocus(box);
    return box;
}

extern "C" int WINAPI UtilsCancelBoxDestroy(HWND box)
{
    DestroyWindow(box);
    return 1;
}

/* Stops the work as if command `value` had been pressed: stores it in the
 * flag at once (from any thread) and posts the command to the box.  0 when
 * the box has no flag. */
extern "C" int WINAPI UtilsCancelBoxSignal(HWND box, int value)
{
    volatile int *flag = CancelBox_Flag(box);
    if (flag == NULL)
        return 0;
    *flag = value;
    PostMessageA(box, WM_COMMAND, (WPARAM)value, 0);
    return 1;
}

extern "C" int WINAPI UtilsCancelBoxText(HWND box, const char *text)
{
    SetDlgItemTextA(box, IDC_BOX_TEXT, text);
    return 1;
}

/* One window of the thread being cancelled: a cancel box gets Cancel, a
 * confirm box the answer Cancel; *count counts them. */
static BOOL CALLBACK CancelBox_CancelWindow(HWND window, LPARAM count)
{
    DLGPROC proc = (DLGPROC)GetWindowLongPtrA(window, DWLP_DLGPROC);
    if (proc == UtilsCancelProc && CancelBox_Flag(window) != NULL) {
        UtilsCancelBoxSignal(window, CANCEL_BY_USER);
        (*(int *)count)++;
    } else if (proc == UtilsConfirmProc) {
        PostMessageA(window, WM_COMMAND, IDC_BOX_CANCEL, 0);
        (*(int *)count)++;
    }
    return TRUE;
}

/* Stops the work of a thread as its user would: each of its cancel boxes
 * gets Cancel (the flag is set at once, from any thread) and each of its
 * confirm boxes is answered Cancel.  Returns the number of boxes. */
extern "C" int WINAPI UtilsCancelBoxCancelThread(DWORD threadId)
{
    int count = 0;
    EnumThreadWindows(threadId, CancelBox_CancelWindow, (LPARAM)&count);
    return count;
}
