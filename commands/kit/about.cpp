/*
 * The about dialog "AboutBox32" and its "InfoBox": one procedure for both,
 * shared by every command library that has them; each dialog comes from the
 * library that opened it.  The "&Info" button is 300 in the basic
 * library and the system's Cancel (2) in most extension libraries, so that
 * Esc there opens the information as well.  The information box has only
 * OK, which closes it.
 */
#include "about.h"
#include "aboutbox_res.h"

static void About_OnCommand(HWND dialog, int id)
{
    if (id == IDOK) {
        EndDialog(dialog, IDOK);
        return;
    }
    if ((id == IDC_ABOUT_INFO || id == IDCANCEL) && GetDlgItem(dialog, id) != NULL) {
        HINSTANCE library = (HINSTANCE)GetWindowLongPtrA(dialog, GWLP_HINSTANCE);
        DialogBoxParamA(library, "InfoBox", dialog, AboutProc, 0);
        EndDialog(dialog, IDOK);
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
