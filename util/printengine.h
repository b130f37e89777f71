/*
 * The print engine: plain text line by line on a printer the user picks,
 * with a modeless progress dialog that can cancel.  The same module is
 * linked into every library that prints (printengine.cpp with
 * printabort.rc, and PrintAbortProc/PrintAbortDlgProc in its .def file).
 * One job at a time in each such library, run from PrintBegin to PrintEnd
 * on one thread; the other operations do nothing on other threads.
 */
#ifndef PRINTENGINE_H
#define PRINTENGINE_H

#include <windows.h>

/* 1 when a job has started; 0 when the user cancelled the print dialog,
 * after a message when it failed, and after a message when another job of
 * this library is running. */
int PrintBegin(HWND owner);
int PrintNewPage(void);             /* 0 when cancelled, no job or the page failed */
int PrintLine(const char *text);    /* 0 when cancelled or no job */
void PrintStatus(const char *text);
void PrintEnd(void);

/* Prints the text of a display box's text control as one job, under the
 * box's title (the box's Print command). */
void PrintDisplayBoxText(HWND box, HWND textControl, const char *title);

#endif
