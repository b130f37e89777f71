/* What the display box's modules share among themselves. */
#ifndef DISPLAYBOX_INT_H
#define DISPLAYBOX_INT_H

#include <windows.h>
#include <commdlg.h>
#include <richedit.h>

#include "korvnames.h"
#define DISPLAY_NO_MEMORY "There is not enough free memory to allocate a display window buffer."
#define DISPLAY_EMPTY "The display box \"%s\" is empty."

/* Text added to a box that has not yet gone into its control (see
 * DisplayBoxAddText).  Only the box's own thread touches it. */
struct DisplayPending {
    char *text;         /* on the process heap, terminated; null until first needed */
    size_t length;      /* characters before the terminator */
    size_t capacity;    /* bytes allocated */
    size_t units;       /* the characters the control will count for it */
    bool waiting;       /* an addition waits to go in (it may be empty) */
    bool timer;         /* the timer that puts it in runs */
    LONG caret;         /* where the last addition starts: the caret goes there */
};

/* The window data of a box, on the process heap from its creation to its
 * destruction. */
struct DisplayBoxData {
    HWND text;          /* the rich-edit control */
    HWND ok;            /* null when the box has none */
    HWND cancel;        /* null when the box has none */
    int *result;        /* the caller's result, or null */
    SIZE dragFrom;      /* the box's size when the user began to move or size it */
    DisplayPending pending;
    DWORD lastPut;      /* when text last went into the control (GetTickCount) */
    bool putting;       /* the box is putting text in: the control's messages pass */
};

DisplayBoxData *DisplayBox_Data(HWND box);

/* The box's text control, or null when the box or its control is gone. */
HWND DisplayBox_TextOf(HWND box);

/* Makes text the box's whole text, with the caret at its start: 1, or 0
 * when the box is gone. */
int DisplayBox_Replace(HWND box, const char *text);

/* The registered message of the system's Find dialog. */
extern UINT displayFindMessage;

/* A heap copy of the control's whole text and its length; null (after the
 * out-of-memory message) when there is no memory.  Free with HeapFree. */
char *DisplayBox_CopyText(HWND text, DWORD *length);

/* False, after the empty-box message with the box's title, when the
 * control holds no text. */
bool DisplayBox_HasText(HWND box, HWND text);

/* Find: opens the Find dialog and runs it until it closes. */
void DisplayBox_Find(HWND box);
/* A message of the Find dialog to its box. */
void DisplayBox_OnFindMessage(HWND box, const FINDREPLACEA *find);
/* The box is going: a Find of its text ends. */
void DisplayBox_EndFind(HWND box);

/* Save: asks for a file and writes the whole text to it. */
void DisplayBox_Save(HWND box);

#endif
