/*
 * File helpers: one-line and two-line descriptions of files, the attribute
 * filter, name and extension splitting, and the wild-card completions.
 * No state; any thread may call them.
 */
#include <string.h>
#include "korvutil.h"
#include "korvfmt.h"
#include "wildcard.h"

/* Formats into the caller's buffer of UTILS_FILEINFO_SIZE characters. */
static void FileInfo_Print(char *out, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    KorvFormatV(out, UTILS_FILEINFO_SIZE, format, args);
    va_end(args);
}

/* Writes the description of a find record: the listing's one-line columns,
 * or with longForm the name on a line of its own above them.  Dates and
 * times are shown as stored, day/month/year.  Always 1. */
extern "C" int WINAPI UtilsFileInfoFormat(const WIN32_FIND_DATAA *find, char *out, int longForm)
{
    DWORD a = find->dwFileAttributes;
    char attributes[5] = {
        (char)((a & FILE_ATTRIBUTE_ARCHIVE) ? 'A' : '.'),
        (char)((a & FILE_ATTRIBUTE_HIDDEN) ? 'H' : '.'),
        (char)((a & FILE_ATTRIBUTE_READONLY) ? 'R' : '.'),
        (char)((a & FILE_ATTRIBUTE_SYSTEM) ? 'S' : '.'),
        '\0'
    };
    SYSTEMTIME t;
    if (!FileTimeToSystemTime(&find->ftLastWriteTime, &t))
        memset(&t, 0, sizeof t);
    /* The name field may lack its terminator in a record built by hand. */
    char name[MAX_PATH];
    memcpy(name, find->cFileName, sizeof name - 1);
    name[sizeof name - 1] = '\0';
    /* The whole 64-bit size, so that files of 2 GB and more are not shown
     * with a negative or wrapped number. */
    unsigned __int64 size = ((unsigned __int64)find->nFileSizeHigh << 32) | find->nFileSizeLow;

    if (a & FILE_ATTRIBUTE_DIRECTORY) {
        FileInfo_Print(out, longForm
                           ? "%s\r\n<DIR>           %2i/%02i/%02i  %2i:%02i:%02i  %4s\r\n"
                           : "%-12s    <DIR>  %2i/%02i/%02i  %2i:%02i:%02i  %4s\r\n",
                       name, t.wDay, t.wMonth, t.wYear, t.wHour, t.wMinute, t.wSecond,
                       attributes);
    } else {
        FileInfo_Print(out, longForm
                           ? "%s\r\n%8I64u bytes  %2i/%02i/%02i  %2i:%02i:%02i  %4s\r\n"
                           : "%-12s %8I64u  %2i/%02i/%02i  %2i:%02i:%02i  %4s\r\n",
                       name, size, t.wDay, t.wMonth, t.wYear, t.wHour, t.wMinute, t.wSecond,
                       attributes);
    }
    return 1;
}

/* The two-line description of the first file matching the path: 1; 0 when
 * nothing matches, the output then holding the path itself. */
extern "C" int WINAPI UtilsFileInfo(const char *path, char *out)
{
    WIN32_FIND_DATAA find;
    HANDLE search = FindFirstFileA(path, &find);
    if (search == INVALID_HANDLE_VALUE) {
        FileInfo_Print(out, "%s", path);
        return 0;
    }
    FindClose(search);
    return UtilsFileInfoFormat(&find, out, 1);
}

/* 1 when every directory, hidden and system bit of the required value is
 * also in the actual one; read-only and archive are not compared. */
extern "C" int WINAPI UtilsAttributesMatch(DWORD required, DWORD actual)
{
    const DWORD compared = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    return (required & compared & ~actual) == 0;
}

extern "C" char *WINAPI UtilsFileFindExt(const char *path)
{
    return (char *)Wild_FindExt(path);
}

/* The text after the last backslash, or the whole text. */
extern "C" char *WINAPI UtilsFileFindName(const char *path)
{
    const char *slash = strrchr(path, '\\');
    return (char *)(slash ? slash + 1 : path);
}

extern "C" int WINAPI UtilsWildCardCompleteString(const char *srcPattern, const char *srcName,
                                                  const char *dstPattern, char *out)
{
    return Wild_CompleteString(srcPattern, srcName, dstPattern, out, UTILS_PATH_SIZE);
}

extern "C" int WINAPI UtilsWildCardCompleteFileName(const char *srcPattern, const char *srcName,
                                                    const char *dstPattern, char *out)
{
    return Wild_CompleteFileName(srcPattern, srcName, dstPattern, out, UTILS_PATH_SIZE);
}
