/* Preparing path operands: bounded, absolute, never cut into another path. */
#include <string.h>
#include "operands.h"

int Api_PreparePath(const char *command, const char *operand, char *out)
{
    /* Room for the current directory, a backslash and a whole operand, as
     * UtilsAddCurPath needs; the result must then fit a path field. */
    char work[2 * KORV_LINE_SIZE], full[2 * KORV_LINE_SIZE];
    if (strlen(operand) > API_PATH_MAX) {
        ReportPathTooLong(command, operand);
        return 0;
    }
    strcpy(work, operand);
    PathStripLongPrefix(work);
    /* "\" alone is the root, never the current directory. */
    if (strcmp(work, "\\") != 0)
        UtilsStripTrailingSlash(work);
    UtilsAddCurPath(work);
    /* The real path: "." and ".." resolved, doubled backslashes single.  A
     * drive name stays, for the commands that read it as the root, and so
     * does a device name, which the system would turn into "\\.\NUL". */
    if (!UtilsIsDriveName(work) && !PathIsDeviceName(work)) {
        DWORD length = GetFullPathNameA(work, sizeof full, full, NULL);
        if (length == 0 || length >= sizeof full) {
            ReportPathTooLong(command, operand);
            return 0;
        }
        strcpy(work, full);
        if (strlen(work) == 3 && work[1] == ':')
            UtilsStripTrailingSlash(work);
    }
    if (strlen(work) > API_PATH_MAX) {
        ReportPathTooLong(command, operand);
        return 0;
    }
    strcpy(out, work);
    return 1;
}

int Api_Operand(const OwnedRecord &command, int index, char *out, int number)
{
    if (index >= command.r->argc) {
        ReportTooFewArgs(command.word());
        return 0;
    }
    /* An empty operand names nothing; it never stands for the current
     * directory. */
    if (!UtilsCheckArgNull(command.r->argv[index], number, CommandName(command.word()).text))
        return 0;
    return Api_PreparePath(command.word(), command.r->argv[index], out);
}

int Api_CheckNotDevice(const char *command, const char *path)
{
    if (!PathIsDeviceName(path))
        return 1;
    ReportDeviceName(command, path);
    return 0;
}

void Api_Describe(const char *path, char *out)
{
    char info[UTILS_FILEINFO_SIZE], directory[API_PATH_SIZE];
    UtilsFileInfo(path, info);
    PathDirectory(path, directory, sizeof directory);
    /* "C:" is the root of its drive here. */
    size_t length = strlen(directory);
    bool root = length == 0 || directory[length - 1] == ':';
    KorvFormat(out, API_DESCRIPTION_SIZE, "%sin %s%s\r\n", info, directory, root ? "\\" : "");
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

int Api_JoinEntry(const char *pattern, const char *name, char *out)
{
    char directory[API_PATH_SIZE];
    PathDirectory(pattern, directory, sizeof directory);
    return PathJoin(out, directory, name);
}

int Api_EntryPath(const char *command, const char *pattern, const char *name, char *out)
{
    if (Api_JoinEntry(pattern, name, out))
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

int Api_TargetName(const char *command, const char *sourcePattern, const char *source,
                   const char *targetPattern, char *out)
{
    /* A target without wild cards is the name to use, whatever the source. */
    if (!PathHasWildCards(targetPattern)) {
        strcpy(out, targetPattern);
        return 1;
    }
    /* Wild cards stand in the last part alone, so the name is completed from
     * the last parts under a short root of the same shape (a full path's
     * name part keeps its extension rules) and joined to the target's
     * directory: a result too long is then told apart from a mismatch. */
    char pattern[API_PATH_SIZE + 3], name[API_PATH_SIZE + 3], target[API_PATH_SIZE + 3];
    char completed[UTILS_PATH_SIZE], directory[API_PATH_SIZE];
    lstrcpyA(pattern, "C:\\");
    lstrcpyA(name, "C:\\");
    lstrcpyA(target, "C:\\");
    PathFileName(sourcePattern, pattern + 3, API_PATH_SIZE);
    PathFileName(source, name + 3, API_PATH_SIZE);
    PathFileName(targetPattern, target + 3, API_PATH_SIZE);
    if (!UtilsWildCardCompleteFileName(pattern, name, target, completed)) {
        ReportWildCardMismatch(command, sourcePattern, targetPattern);
        return 0;
    }
    PathDirectory(targetPattern, directory, sizeof directory);
    if (!PathJoin(out, directory, completed + 3)) {
        char whole[2 * API_PATH_SIZE];
        KorvFormat(whole, sizeof whole, "%s\\%s", directory, completed + 3);
        ReportPathTooLong(command, whole);
        return 0;
    }
    return 1;
}

/* A file's or folder's identity: its volume's serial number and its file
 * index; false when it cannot be opened. */
static bool Operands_Identity(const char *path, BY_HANDLE_FILE_INFORMATION *info)
{
    HANDLE handle = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                NULL, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    bool known = GetFileInformationByHandle(handle, info) != 0;
    CloseHandle(handle);
    return known;
}

bool Api_InsideTree(const char *inner, const char *outer)
{
    BY_HANDLE_FILE_INFORMATION root, here;
    if (!Operands_Identity(outer, &root))
        return false;
    char path[API_PATH_SIZE];
    lstrcpynA(path, inner, sizeof path);
    for (;;) {
        if (Operands_Identity(path, &here) &&
            here.dwVolumeSerialNumber == root.dwVolumeSerialNumber &&
            here.nFileIndexHigh == root.nFileIndexHigh && here.nFileIndexLow == root.nFileIndexLow)
            return true;
        /* Up one folder; a root ("C:\", "\") ends the climb. */
        char *slash = strrchr(path, '\\');
        if (slash == NULL || slash[1] == '\0')
            return false;
        if (slash == path || slash[-1] == ':')
            slash[1] = '\0';
        else
            *slash = '\0';
    }
}

bool Api_Gone(const char *path)
{
    if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    return true;
}
