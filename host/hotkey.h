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

/* When another program holds the chosen combination, says so, naming it,
 * and offers the hot-key dialog (HOSTBOX_HOTKEY). */
void CheckHotKey(HWND window);

#endif
