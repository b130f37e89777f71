#include "korvutil.h"
#include "utilsint.h"

/* Placeholder until the display box lands. */
extern "C" LRESULT WINAPI DisplayBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{ return DefWindowProcA(hwnd, msg, wParam, lParam); }
extern "C" int WINAPI DisplayBoxModal(HWND, const char *, const char *, UINT, int *) { return 0; }
extern "C" HWND WINAPI DisplayBoxModeless(HWND, const char *, const char *, UINT, int *) { return NULL; }
extern "C" int WINAPI DisplayBoxModelessEnable(HWND) { return 0; }
extern "C" int WINAPI DisplayBoxSetText(HWND, const char *) { return 0; }
extern "C" int WINAPI DisplayBoxAddText(HWND, const char *) { return 0; }
extern "C" int WINAPI DisplayBoxWait(HWND) { return 0; }
extern "C" int WINAPI DisplayBoxTranslateAccelerator(MSG *) { return 0; }
