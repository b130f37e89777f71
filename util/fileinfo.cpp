#include "korvutil.h"

/* Placeholder until the file helpers land. */
extern "C" int WINAPI UtilsFileInfo(const char *, char *) { return 0; }
extern "C" int WINAPI UtilsFileInfoFormat(const WIN32_FIND_DATAA *, char *, int) { return 1; }
extern "C" int WINAPI UtilsWildCardCompleteFileName(const char *, const char *, const char *, char *) { return 0; }
extern "C" int WINAPI UtilsWildCardCompleteString(const char *, const char *, const char *, char *) { return 0; }
extern "C" char *WINAPI UtilsFileFindExt(const char *) { return NULL; }
extern "C" char *WINAPI UtilsFileFindName(const char *path) { return (char *)path; }
extern "C" int WINAPI UtilsAttributesMatch(DWORD, DWORD) { return 0; }
extern "C" int WINAPI UtilsCopyFile(const char *, const char *, int, HWND, int *) { return 0; }
