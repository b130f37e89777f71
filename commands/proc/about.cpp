/*
 * The about dialog "AboutBox32" and its "InfoBox", one procedure for both
 * and for both libraries that use it (each dialog comes from the library
 * that opened it).  In the about box the "&Info" button is IDCANCEL, so
 * Esc opens the information as well; in the information box only OK
 * closes it.
 */
#include "extcommand.h"

#define ABOUT_IS_INFO 1         /* the creation parameter of "InfoBox" */

static void About_OnCommand(HWND dialog, int id)
{
    bool info = GetWindowLongPtrA(dialog, DWLP_USER) == ABOUT_IS_INFO;
    switch (id) {
    case IDOK:
        EndDialog(dialog, IDOK);
        break;
    case IDCANCEL:
        if (info)
            break;
        DialogBoxParamA((HINSTANCE)GetWindowLongPtrA(dialog, GWLP_HINSTANCE), "InfoBox", dialog,
                        AboutProc, ABOUT_IS_INFO);
        EndDialog(dialog, IDOK);
        break;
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
