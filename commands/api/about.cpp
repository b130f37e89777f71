/* The about dialog "AboutBox32" and its "InfoBox"; one procedure serves both. */
#include "apiint.h"
#include "korvapi_res.h"

static void About_OnCommand(HWND dialog, int id)
{
    switch (id) {
    case IDOK:
    case IDCANCEL:
        EndDialog(dialog, IDOK);
        break;
    case IDC_ABOUT_INFO:
        DialogBoxParamA(apiInstance, "InfoBox", dialog, AboutProc, 0);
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
