/* The about dialog "AboutBox32" and its "InfoBox", each from the library
 * that opens it. */
#ifndef KIT_ABOUT_H
#define KIT_ABOUT_H

#include <windows.h>

extern "C" INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

#endif
