/* What the utility library's modules share among themselves. */
#ifndef UTILSINT_H
#define UTILSINT_H

#include <windows.h>

#define KORVEX_INI "korvex.ini"

extern HINSTANCE utilInstance;

/* Shows a formatted text of at most 255 characters with MsgBox: owner the
 * focus window, caption "Korvex", OK with the exclamation icon. */
void UtilsMessage(const char *format, ...) __attribute__((format(printf, 1, 2)));

#endif
