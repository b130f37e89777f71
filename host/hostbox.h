/*
 * The host's own boxes (its messages, its question before quitting, the
 * list of libraries) each run on a thread of their own once the host
 * serves its window, so that the window thread never waits in a private
 * loop: the hot key, a close request and fault reports are served while a
 * box is open.  When a box is answered, the host window is told
 * (WM_HOST_BOX_DONE).  Host window thread only.
 */
#ifndef HOSTBOX_H
#define HOSTBOX_H

#include <windows.h>

/* Posted to the host window when a box has been answered: wParam the
 * button (IDOK, IDYES, ...), lParam the box's purpose. */
#define WM_HOST_BOX_DONE (WM_APP + 2)

enum HostBoxPurpose {
    HOSTBOX_NOTE,               /* a message: nothing follows */
    HOSTBOX_QUIT,               /* the question before quitting: Yes ends the host */
    HOSTBOX_HOTKEY              /* the hot key is held elsewhere: Yes opens the dialog */
};

/* From now on the host's boxes are shown on threads of their own and
 * report to the window; before, they are shown at once and waited for
 * (the start-up messages). */
void HostBox_Serve(HWND window);

/* Shows the text (caption "Korvex") in the style; returns 0 when no box
 * could be shown. */
int HostBox_Show(HostBoxPurpose purpose, UINT style, const char *text);

/* A display box with the title and the text and an OK button. */
void HostBox_List(const char *title, const char *text);

#endif
