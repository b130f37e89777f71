/*
 * The about dialog "AboutBox32" and its "InfoBox"; one procedure serves
 * both.  The about box's "&Info" button is IDCANCEL, so Esc there opens the
 * information as well; in the information box only OK closes it.
 */
#include "inetint.h"
#include "korvinet_res.h"

/* The creation parameter, kept in DWLP_USER, tells the two boxes apart:
 * 0 for the about box, this for the information box. */
#define ABOUT_INFO_BOX 1

static void About_OnCommand(HWND dialog, int id)
{
    bool infoBox = GetWindowLongPtrA(dialog, DWLP_USER) == ABOUT_INFO_BOX;
    if (id == IDOK) {
        EndDialog(dialog, IDOK);
    } else if (id == IDC_ABOUT_INFO && !infoBox) {
        DialogBoxParamA(inetInstance, "InfoBox", dialog, AboutProc, ABOUT_INFO_BOX);
        EndDialog(dialog, IDOK);
    }
}

extern "C" INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        SetForegroundWindow(dialog);
        return TRUE;
    case WM_COMMAND:
        About_OnCommand(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}
