/* What the cancel box and the confirm box share. */
#ifndef BOXES_H
#define BOXES_H

#include <windows.h>

/* What both boxes do at initialisation: come to the foreground, take the
 * caller's title (null keeps the resource's caption) and text, and show the
 * text in the stock variable-pitch font. */
void Boxes_Initialise(HWND dlg, const char *title, const char *text);

#endif
