/*
 * The print engine: plain text line by line on a printer the user picks,
 * with a modeless progress dialog that can cancel.  The same module is
 * linked into every library that prints (each with its own "PrintAbortBox"
 * resource and its own PrintAbortProc/PrintAbortDlgProc exports).
 */
#ifndef PRINTENGINE_H
#define PRINTENGINE_H

#include <windows.h>

int PrintBegin(HWND owner);         /* 1 when a job has started */
int PrintNewPage(void);
int PrintLine(const char *text);    /* 0 when cancelled or no job */
void PrintStatus(const char *text);
void PrintEnd(void);

/* Prints the text of a display box's text control as one job, under the
 * box's title (the box's Print command). */
void PrintDisplayBoxText(HWND box, HWND textControl, const char *title);

#endif
