/*
 * The message box's record, kept by MsgBox for the life of its loop and
 * reachable from the box window (window extra bytes, offset 0).
 */
#ifndef MSGBOX_H
#define MSGBOX_H

#include <windows.h>

#define MSGBOX_CLASS "QelMsgBoxWClass"

struct MsgBoxRecord {
    HWND firstButton;       /* "OK" or "Yes", command 1 */
    HWND secondButton;      /* "Cancel" or "No", command 2; null when there is none */
    WORD style;             /* low 16 bits of the caller's style */
    int *result;            /* the caller's result; 0 while the box is open */
    RECT textRect;
    char *text;             /* heap copy of the caller's text */
    HICON icon;
};

#endif
