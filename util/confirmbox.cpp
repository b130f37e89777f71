/*
 * The confirm box: a modal four-way question (Yes, Yes to All, No, Cancel)
 * run on the calling thread.
 */
#include "korvutil.h"
#include "cancelbox_res.h"
#include "utilsint.h"

struct ConfirmBoxStart {
    const char *title;
    const char *text;
};

static void ConfirmBox_OnInitDialog(HWND dlg, const ConfirmBoxStart *start)
{
    SetForegroundWindow(dlg);
    if (start->title)
        SetWindowTextA(dlg, start->title);
    SetDlgItemTextA(dlg, IDC_BOX_TEXT, start->text ? start->text : "");
    SendDlgItemMessageA(dlg, IDC_BOX_TEXT, WM_SETFONT, (WPARAM)GetStockObject(ANSI_VAR_FONT), FALSE);
}

/* Each button ends the box with its own value; Esc arrives as Cancel. */
static BOOL ConfirmBox_OnCommand(HWND dlg, int id)
{
    switch (id) {
    case IDC_CONFIRM_YES:
    case IDC_CONFIRM_YES_TO_ALL:
    case IDC_CONFIRM_NO:
    case IDC_BOX_CANCEL:
        EndDialog(dlg, id);
        return TRUE;
    default:
        return FALSE;
    }
}

extern "C" INT_PTR CALLBACK UtilsConfirmProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        ConfirmBox_OnInitDialog(dlg, (const ConfirmBoxStart *)lParam);
        return TRUE;
    case WM_COMMAND:
        return ConfirmBox_OnCommand(dlg, LOWORD(wParam));
    default:
        return FALSE;
    }
}

/* 6 Yes, 8 Yes to All, 7 No, 2 Cancel or Esc; -1 when the box cannot be
 * shown. */
extern "C" int WINAPI UtilsConfirmBox(HWND owner, const char *title, const char *text)
{
    ConfirmBoxStart start = { title, text };
    INT_PTR result = DialogBoxParamA(utilInstance, "ConfirmBox", owner, UtilsConfirmProc, (LPARAM)&start);
    switch (result) {
    case IDC_CONFIRM_YES:
    case IDC_CONFIRM_YES_TO_ALL:
    case IDC_CONFIRM_NO:
    case IDC_BOX_CANCEL:
        return (int)result;
    default:
        return -1;
    }
}
