/*
 * Switches, argument checks and path helpers shared by every command
 * library.  No state: any thread may call them at the same time; the
 * checks show their messages on the calling thread.
 */
#include <string.h>
#include "korvutil.h"
#include "utilsint.h"

/* The switch letter at argv[*index], upper-cased, with *value (when given)
 * set to the text behind the letter; 0 when that argument is no switch. */
extern "C" char WINAPI UtilsGetFlag(char **argv, int argc, int *index, char **value)
{
    if (*index >= argc)
        return 0;
    char *arg = argv[*index];
    if (arg == NULL || arg[0] != '-' || arg[1] == '\0')
        return 0;
    char letter = arg[1];
    CharUpperBuffA(&letter, 1);
    if (value)
        *value = arg + 2;
    (*index)++;
    return letter;
}

/* 1 when minimum <= count <= maximum, else 0 after a message. */
extern "C" int WINAPI UtilsCheckArgc(int count, int minimum, int maximum, const char *name)
{
    if (count >= minimum && count <= maximum)
        return 1;
    if (minimum != maximum)
        UtilsMessage("Command %s requires from %i to %i arguments.", name, minimum, maximum);
    else if (minimum != 0)
        UtilsMessage("Command %s requires %i arguments.", name, minimum);
    else
        UtilsMessage("Command %s takes no arguments.", name);
    return 0;
}

/* 1 when the argument is not empty, else 0 after a message. */
extern "C" int WINAPI UtilsCheckArgNull(const char *arg, int number, const char *name)
{
    if (arg[0] != '\0')
        return 1;
    UtilsMessage("Command %s: argument %i may not be a null string.", name, number);
    return 0;
}

/* Removes one line end: LF, or CR LF.  A lone CR stays. */
extern "C" int WINAPI UtilsStripTrailingCRLF(char *text)
{
    size_t length = strlen(text);
    if (length > 0 && text[length - 1] == '\n') {
        text[--length] = '\0';
        if (length > 0 && text[length - 1] == '\r')
            text[length - 1] = '\0';
    }
    return 1;
}

/* Removes one trailing backslash. */
extern "C" int WINAPI UtilsStripTrailingSlash(char *text)
{
    size_t length = strlen(text);
    if (length > 0 && text[length - 1] == '\\')
        text[length - 1] = '\0';
    return 1;
}

/* 1 for exactly a letter and a colon ("c:", "Z:"). */
extern "C" int WINAPI UtilsIsDriveName(const char *text)
{
    if (text[0] == '\0' || text[1] != ':' || text[2] != '\0')
        return 0;
    char letter = text[0];
    CharUpperBuffA(&letter, 1);
    return letter >= 'A' && letter <= 'Z';
}

/* 1 when the directory part (before the last backslash) is empty, too long
 * to check, or exists; else 0 after a message naming it. */
extern "C" int WINAPI UtilsIsValidPath(const char *path)
{
    const char *slash = strrchr(path, '\\');
    if (slash == NULL || slash - path >= 256 || slash == path)
        return 1;
    char directory[256];
    memcpy(directory, path, (size_t)(slash - path));
    directory[slash - path] = '\0';
    if (GetFileAttributesA(directory) != INVALID_FILE_ATTRIBUTES)
        return 1;
    UtilsMessage("The path \"%s\" does not exist.", directory);
    return 0;
}

/* Puts the current directory and a backslash in front of a relative path.
 * 1 when the path was absolute already or has been completed; 0 when the
 * result would not fit in UTILS_PATH_SIZE characters with its terminator
 * (or the current directory cannot be read), the path then left as it was:
 * it still names the same file relative to the current directory. */
extern "C" int WINAPI UtilsAddCurPath(char *path)
{
    if (path[0] == '\\' || (path[0] != '\0' && path[1] == ':'))
        return 1;
    char current[256];
    DWORD length = GetCurrentDirectoryA(sizeof current, current);
    if (length == 0 || length >= sizeof current)
        return 0;
    size_t tail = strlen(path);
    if (length + 1 + tail >= UTILS_PATH_SIZE)
        return 0;
    memmove(path + length + 1, path, tail + 1);
    memcpy(path, current, length);
    path[length] = '\\';
    return 1;
}

/* The host's main window, or null when the host is not running. */
extern "C" HWND WINAPI UtilsKorvexWnd(void)
{
    return FindWindowA(KORV_HOST_CLASS, NULL);
}
