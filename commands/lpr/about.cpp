/* The about box "AboutBox32" and its "InfoBox"; one procedure serves both. */
#include "lprint.h"
#include "korvlpr_res.h"

static void About_OnCommand(HWND dialog, int id)
{
    switch (id) {
    case IDOK:
        EndDialog(dialog, IDOK);
        break;
    case IDC_ABOUT_INFO:
        /* Esc comes here too; the info box has no such button and ignores it. */
        if (GetDlgItem(dialog, IDC_ABOUT_INFO) == NULL)
            break;
        DialogBoxParamA(lprInstance, "InfoBox", dialog, AboutProc, 0);
        EndDialog(dialog, IDOK);
        break;
    }
}

extern "C" INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    switch (message) {
    case WM_INITDIALOG:
        SetForegroundWindow(dialog);
        return TRUE;
    case WM_COMMAND:
        About_OnCommand(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}
