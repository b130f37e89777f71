/* The choice of the hot key: the key table, the settings and the dialog. */
#ifndef HOTKEY_H
#define HOTKEY_H

#include <windows.h>

/* Builds the key table from the key-name strings and hands the key of the
 * settings to the hook.  Runs once; later calls succeed at once.  Returns
 * 0 (after its message) when the table cannot be allocated. */
int LoadHotKeyTable(HINSTANCE module);

/* Shows the "HotKeyBox" dialog; when the user confirms, stores the choice
 * in the settings and applies it at once. */
void ChooseHotKey(HWND owner);

/* Registers the chosen combination as the window's system hot key, so
 * that it comes also when no window has the keyboard focus.  When another
 * program holds it, says so, naming it, and offers the hot-key dialog
 * (HOSTBOX_HOTKEY). */
void CheckHotKey(HWND window);

/* 1 when the window belongs to a program of the settings key
 * "PassThrough" (program file names, separated by commas). */
int HotKeyPassesThrough(HWND front);

/* 1 when the settings list programs that keep the key. */
int HotKeyPassThroughListed(void);

/* The window in front changed: while it belongs to a program of the
 * pass-through list the hook and the system hot key stand down, so that
 * the key reaches the program untouched; afterwards they take it again. */
void FollowForeground(HWND front);

/* After a session change (resume, unlock): the key is handed to the hook
 * and the system again, as at start. */
void RearmHotKey(HWND window);

#endif
