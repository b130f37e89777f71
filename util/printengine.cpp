#include "korvutil.h"
#include "printengine.h"

/* Placeholder until the print engine lands. */
extern "C" BOOL CALLBACK PrintAbortProc(HDC, int) { return TRUE; }
extern "C" INT_PTR CALLBACK PrintAbortDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
int PrintBegin(HWND) { return 0; }
int PrintNewPage(void) { return 0; }
int PrintLine(const char *) { return 0; }
void PrintStatus(const char *) {}
void PrintEnd(void) {}
void PrintDisplayBoxText(HWND, HWND, const char *) {}
