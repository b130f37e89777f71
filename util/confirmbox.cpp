/*
 * The confirm box: a modal four-way question (Yes, Yes to All, No, Cancel)
 * run on the calling thread.
 */
#include "korvutil.h"
#include "boxes.h"
#include "cancelbox_res.h"
#include "headless.h"
#include "utilsint.h"

struct ConfirmBoxStart {
    const char *title;
    const char *text;
};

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
        Boxes_Initialise(dlg, ((const ConfirmBoxStart *)lParam)->title,
                         ((const ConfirmBoxStart *)lParam)->text);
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
    if (Headless_Active())
        return Headless_Ask(UTILS_BOX_CONFIRM, title, text, 0);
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
