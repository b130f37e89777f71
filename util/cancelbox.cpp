#include "korvutil.h"

/* Placeholder until the cancel and confirm boxes land. */
extern "C" HWND WINAPI UtilsCancelBox(HWND, const char *, const char *, int *) { return NULL; }
extern "C" int WINAPI UtilsCancelBoxDestroy(HWND) { return 1; }
extern "C" int WINAPI UtilsCancelBoxSignal(HWND, int) { return 0; }
extern "C" int WINAPI UtilsCancelBoxText(HWND, const char *) { return 1; }
extern "C" INT_PTR CALLBACK UtilsCancelProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
extern "C" int WINAPI UtilsConfirmBox(HWND, const char *, const char *) { return -1; }
extern "C" INT_PTR CALLBACK UtilsConfirmProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
extern "C" int WINAPI UtilsYield(HWND) { return 0; }
