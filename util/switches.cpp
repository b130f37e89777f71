#include "korvutil.h"

/* Placeholder until the switch and path helpers land. */
extern "C" int WINAPI UtilsAddCurPath(char *) { return 1; }
extern "C" int WINAPI UtilsIsDriveName(const char *) { return 0; }
extern "C" int WINAPI UtilsIsValidPath(const char *) { return 0; }
extern "C" char WINAPI UtilsGetFlag(char **, int, int *, char **) { return 0; }
extern "C" int WINAPI UtilsStripTrailingCRLF(char *) { return 1; }
extern "C" int WINAPI UtilsStripTrailingSlash(char *) { return 1; }
extern "C" HWND WINAPI UtilsKorvexWnd(void) { return FindWindowA("KorvexMainClass", NULL); }
extern "C" int WINAPI UtilsCheckArgc(int, int, int, const char *) { return 0; }
extern "C" int WINAPI UtilsCheckArgNull(const char *, int, const char *) { return 0; }
