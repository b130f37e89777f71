/* Preparing path operands: bounded, absolute, never cut into another path. */
#include <string.h>
#include "apiint.h"

int Api_PreparePath(const char *command, const char *operand, char *out)
{
    /* Room for the current directory, a backslash and a whole operand, as
     * UtilsAddCurPath needs; the result must then fit a path field. */
    char work[2 * KORV_LINE_SIZE];
    if (strlen(operand) > API_PATH_MAX) {
        ReportPathTooLong(command, operand);
        return 0;
    }
    strcpy(work, operand);
    UtilsStripTrailingSlash(work);
    if (!UtilsAddCurPath(work) || strlen(work) > API_PATH_MAX) {
        ReportPathTooLong(command, operand);
        return 0;
    }
    strcpy(out, work);
    return 1;
}

int Api_Operand(const OwnedRecord &command, int index, char *out)
{
    if (index >= command.r->argc) {
        ReportTooFewArgs(command.word());
        return 0;
    }
    return Api_PreparePath(command.word(), command.r->argv[index], out);
}

int Api_AddAllFiles(const char *command, char *path)
{
    char joined[API_PATH_SIZE];
    if (!PathJoin(joined, path, "*.*")) {
        ReportPathTooLong(command, path);
        return 0;
    }
    strcpy(path, joined);
    return 1;
}

int Api_IsDirectory(const char *path)
{
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

int Api_EntryPath(const char *command, const char *pattern, const char *name, char *out)
{
    char directory[API_PATH_SIZE];
    PathDirectory(pattern, directory, sizeof directory);
    if (PathJoin(out, directory, name))
        return 1;
    ReportPathTooLong(command, pattern);
    return 0;
}

int Api_ChildPattern(const char *command, const char *pattern, const char *subdirectory, char *out)
{
    if (PathChildPattern(pattern, subdirectory, out))
        return 1;
    ReportPathTooLong(command, pattern);
    return 0;
}
