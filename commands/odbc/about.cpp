/*
 * The about box "AboutBox32" and its "InfoBox", served by one procedure.
 * The about box's "&Info" button is IDCANCEL, so Esc there opens the
 * information too; the information box ignores Esc and closes with OK.
 */
#include "odbcint.h"
#include "korvodbc_res.h"

/* DWLP_USER holds the creation parameter: 0 in the about box, this in the
 * information box. */
#define ABOUT_INFO_BOX 1

extern "C" INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        SetForegroundWindow(dialog);
        return TRUE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    bool infoBox = GetWindowLongPtrA(dialog, DWLP_USER) == ABOUT_INFO_BOX;
    int id = LOWORD(wParam);
    if (id == IDCANCEL && !infoBox)
        DialogBoxParamA(odbcInstance, "InfoBox", dialog, AboutProc, ABOUT_INFO_BOX);
    if (id == IDOK || (id == IDCANCEL && !infoBox))
        EndDialog(dialog, IDOK);
    return TRUE;
}
