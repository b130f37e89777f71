/* The about dialog "AboutBox32" and its information dialog "InfoBox",
 * which share one procedure. */
#include <windows.h>
#include "resource.h"
#include "mainwnd.h"

static INT_PTR CALLBACK About_Proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
        case IDCANCEL:
            EndDialog(dialog, 1);
            return TRUE;
        case IDC_ABOUT_INFO:
            /* Closing the information closes the about box too. */
            DialogBoxParamA((HINSTANCE)GetWindowLongPtrA(dialog, DWLP_USER), "InfoBox", dialog,
                            About_Proc, GetWindowLongPtrA(dialog, DWLP_USER));
            EndDialog(dialog, 1);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

void ShowAboutBox(HWND owner, HINSTANCE module)
{
    DialogBoxParamA(module, "AboutBox32", owner, About_Proc, (LPARAM)module);
}
