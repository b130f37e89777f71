/*
 * The host's main window: class "KorvexMainClass", the command box with
 * its history, OK and Cancel, and the current directory line.
 */
#ifndef MAINWND_H
#define MAINWND_H

#include <windows.h>
#include "complete.h"
#include "geometry.h"

#include "korvnames.h"

/* The state of the one main window, hung off the window. */
struct HostWindow {
    HINSTANCE module;
    HWND window;
    HWND command, ok, cancel;
    WNDPROC editProc;           /* the command box's edit field, before the host took it over */
    CompleteRun completion;     /* the Tab presses that complete a word */
    int tabTaken;               /* the Tab key went to completion: its character goes nowhere */
    HFONT font;
    HostLayout layout;
    int buttonGap;
    int hookInstalled;
    int historyUnsaved;         /* the history file could not be written: said once */
    int quitAsked;              /* the question before quitting is open */
    HWND previous;              /* the window in front when the hot key came */
    HMODULE sessions;           /* wtsapi32.dll, which tells of unlocks */
    HWND front;                 /* the window in front when the timer last looked */
    DWORD keyTime;              /* the message time of the hot key last acted on */
    UINT keyFrom;               /* and which way it came: WM_USER or WM_HOTKEY */
    int ended;
};

/* Registers the window class; 0 on failure. */
int HostWindow_Register(HINSTANCE module);

/* Creates the window hidden at its place from the settings, with its
 * system menu entries, controls and font.  Returns the window or NULL. */
HWND HostWindow_Create(HostWindow *host);

/* Hides the window, ends the running commands (waiting a bounded time),
 * removes the hook, frees the libraries and destroys the window; the one
 * way the host ends, from start-up failures, Close and the end of the
 * session.  Later calls do nothing. */
void HostWindow_End(HostWindow *host);

/* Follows the window in front (for the pass-through list) and the
 * session's changes (to arm the hot key again after an unlock). */
void HostWindow_Follow(HostWindow *host);

/* Hides the window and hands its memory back to the system. */
void HostWindow_Hide(HostWindow *host);

/* Font of the controls and the directory line from section "Font"; the
 * window keeps its proportion and "MainEditDepth" gets the new line
 * height. */
void ApplyHostFont(HostWindow *host);

/* The font dialog; a confirmed choice is stored and applied. */
void ChooseHostFont(HostWindow *host);

/* The about dialog, with its information dialog. */
void ShowAboutBox(HWND owner, HINSTANCE module);

#endif
