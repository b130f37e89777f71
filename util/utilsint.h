/* What the utility library's modules share among themselves. */
#ifndef UTILSINT_H
#define UTILSINT_H

#include <windows.h>

#include "korvnames.h"

extern HINSTANCE utilInstance;

/* The screen's logical pixels per inch divided by 8: the unit in which the
 * library's own windows are laid out (12 on a 96-dpi screen). */
void UtilsScreenUnits(int *unitX, int *unitY);

/* Shows a formatted text of at most 255 characters with MsgBox: owner the
 * focus window, caption "Korvex", OK with the exclamation icon. */
void UtilsMessage(const char *format, ...) __attribute__((format(printf, 1, 2)));

/* The system's text for error, without its line end, in at most size - 1
 * characters ("Error 123." for an error the system has no text for). */
void UtilsSystemText(DWORD error, char *text, size_t size);

/* Frees the copy blocks that threads keep (newfile.cpp): when the library
 * is unloaded. */
void NewFile_Unload();

#endif
