/*
 * The hook library's exported interface.  The host binds to ordinals
 * 11 to 13 (korvhook.def); they are never renumbered.
 */
#ifndef KORVHOOK_H
#define KORVHOOK_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

#define HOTKEY_MOD_CONTROL 1
#define HOTKEY_MOD_SHIFT   2
#define HOTKEY_MOD_ALT     4

LRESULT CALLBACK HotKeyHookProc(int code, WPARAM removal, LPARAM message);  /* 10 */
HHOOK WINAPI HotKeyActivate(HWND target);                                  /* 11 */
BOOL  WINAPI HotKeyDeactivate(void);                                       /* 12 */
int   WINAPI HotKeySetKey(WORD virtualKey, int control, int shift, int alt);/* 13 */

#ifdef __cplusplus
}
#endif

#endif
