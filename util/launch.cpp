#include "korvutil.h"

/* Placeholder until the launcher lands. */
extern "C" void WINAPI UtilsLaunch(HWND, const char *, const char *, const char *, int, int, int) {}
extern "C" int WINAPI UtilsLaunchApp(const char *, const char *, const char *, int, int, int) { return 0; }
