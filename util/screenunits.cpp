/*
 * Borrows the screen DC just long enough to derive both units; integer division drops remainders,
 * so 100 dpi gives 12.
 */
#include <windows.h>
#include "utilsint.h"

void UtilsScreenUnits(int *unitX, int *unitY)
{
    HDC screen = GetDC(NULL);
    *unitX = GetDeviceCaps(screen, LOGPIXELSX) / 8;
    *unitY = GetDeviceCaps(screen, LOGPIXELSY) / 8;
    ReleaseDC(NULL, screen);
}
