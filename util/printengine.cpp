#include "korvutil.h"

/* Placeholder until the print engine lands. */
extern "C" BOOL CALLBACK PrintAbortProc(HDC, int) { return TRUE; }
extern "C" INT_PTR CALLBACK PrintAbortDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
