/*
 * The edit field of the command box: it holds at most the 511 characters
 * that the host reads, refuses a paste that would make it longer, and
 * completes the last word as a path on Tab and Shift+Tab.  Host window
 * thread only.
 */
#ifndef CMDBOX_H
#define CMDBOX_H

#include "mainwnd.h"

/* Takes over the command box's edit field for the host. */
void CommandBox_Attach(HostWindow *host);

/* 1 when the box holds no more than the host reads; otherwise 0 after
 * telling the user (a program may have set a longer text). */
int CommandBox_LineFits(HostWindow *host);

#endif
