#include "korvutil.h"

/* Placeholder until the display buffer lands. */
extern "C" DisplayBuf *WINAPI DisplayBufAllocate(void) { return NULL; }
extern "C" int WINAPI DisplayBufFree(DisplayBuf *) { return 1; }
extern "C" int WINAPI DisplayBufSetText(HWND, DisplayBuf *, int) { return 0; }
extern "C" int WINAPI DisplayBufAddText(DisplayBuf *, const char *) { return 0; }
