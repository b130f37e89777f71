/*
 * The copy and move walk.  A target file is written block by block; a
 * failed or cancelled transfer removes what it wrote, and a moved source is
 * deleted only after its copy is complete.
 */
#include <string.h>
#include "transfer.h"

/* Blocks of 256 KiB: under Wine each read and write costs about as much as
 * copying 8 KiB, so larger blocks speed a large file up, while a block
 * that still fits a processor's cache beside the data being copied is
 * quicker than a 1 MiB one; the cancel box is still served every 50 ms. */
#define TRANSFER_BLOCK (256 * 1024)

struct TransferRun {
    const TransferTexts &texts;
    bool move;
    ApiReport report;
    DWORD mask = 0;
    int level = 2;
    bool stopOnError = true;
    int count = 0;
    char *block = NULL;

    TransferRun(const TransferTexts &t, bool m) : texts(t), move(m) {}
    ~TransferRun() { if (block) HeapFree(GetProcessHeap(), 0, block); }
};

/* The confirm box: 1 go on, 0 skip the item, -1 the item fails.  "Yes to
 * &All" sets the level given. */
static int Transfer_Ask(TransferRun &run, const char *text, int levelAfterAll)
{
    switch (run.report.Confirm(text)) {
    case IDYES:
        return 1;
    case CONFIRM_YES_TO_ALL:
        run.level = levelAfterAll;
        return 1;
    case IDNO:
        return 0;
    }
    return -1;
}

/* A directory question: No and Cancel both fail. */
static bool Transfer_AskDirectory(TransferRun &run, const char *format, const char *path)
{
    char text[API_PATH_SIZE + 32];
    Api_Format(text, sizeof text, format, path);
    return Transfer_Ask(run, text, 2) > 0;
}

static bool Transfer_MakeDirectory(TransferRun &run, const char *path)
{
    DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            return true;
        ShowMessage(run.texts.dirIsFile, path);
        return false;
    }
    run.report.Status("Creating directory\r\n%s", path);
    run.report.Add("Creating directory\r\n%s\r\n\r\n", path);
    if (run.level > 2 && !Transfer_AskDirectory(run, "Create directory:\r\n%s", path))
        return false;
    if (!CreateDirectoryA(path, NULL)) {
        ShowMessage(run.texts.dirFailed, path);
        return false;
    }
    return true;
}

static bool Transfer_RemoveSourceDirectory(TransferRun &run, const char *path)
{
    run.report.Status("Removing directory\r\n%s", path);
    run.report.Add("Removing directory\r\n%s\r\n\r\n", path);
    if (run.level > 2 && !Transfer_AskDirectory(run, "Remove directory:\r\n%s", path))
        return false;
    if (!RemoveDirectoryA(path)) {
        ShowMessage("Command MOVE: Cannot remove the directory %s.", path);
        return false;
    }
    return true;
}

/* The question before a file, where the level asks for one: 1 go on,
 * 0 skip, -1 fail.  *seen: the target exists (level 0 does not look). */
static int Transfer_Confirm(TransferRun &run, const char *source, const char *target, bool *seen)
{
    *seen = false;
    if (run.level == 0)
        return 1;
    DWORD existing = GetFileAttributesA(target);
    bool exists = *seen = existing != INVALID_FILE_ATTRIBUTES;
    bool special = exists && (existing & API_RHS_ATTRIBUTES);
    if (!(run.level >= 3 || (run.level == 2 && exists) || (run.level >= 1 && special)))
        return 1;
    char sourceInfo[UTILS_FILEINFO_SIZE], targetInfo[UTILS_FILEINFO_SIZE], text[1024];
    UtilsFileInfo(source, sourceInfo);
    if (exists)
        UtilsFileInfo(target, targetInfo);
    if (!run.move && exists)
        Api_Format(text, sizeof text, "Copy\r\n%sover existing file\r\n%s", sourceInfo, targetInfo);
    else if (!run.move)
        Api_Format(text, sizeof text, "Copy\r\n%s%s", sourceInfo, target);
    else if (exists)
        Api_Format(text, sizeof text, "Overwrite\r\n%swith\r\n%s", sourceInfo, targetInfo);
    else
        Api_Format(text, sizeof text, "Move\r\n%sto\r\n%s", sourceInfo, target);
    return Transfer_Ask(run, text, run.level - 1);
}

/* The target opened for writing.  One not known to exist is first created
 * as new: Wine then does not truncate it, and ext4 starts writing a file
 * truncated to nothing back to the disk as soon as it is closed (which made
 * a 1 GiB copy take 1.6 times as long, and a small file's close twice as
 * long).  Otherwise, or when that fails, it is created over
 * any existing file (never deleting it first, so that it is kept when the
 * creation fails), and a failure is that call's.  *created: the file is
 * new. */
static HANDLE Transfer_CreateTarget(const char *target, bool exists, bool *created)
{
    HANDLE out = INVALID_HANDLE_VALUE;
    if (!exists)
        out = CreateFileA(target, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
    *created = out != INVALID_HANDLE_VALUE;
    if (out == INVALID_HANDLE_VALUE) {
        out = CreateFileA(target, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
        *created = GetLastError() != ERROR_ALREADY_EXISTS;
    }
    return out;
}

/* Copies the data, then gives the target the source's last-write time and
 * attributes; on failure or cancel the target is removed.  The source is
 * untouched.  attributes are the source's, as its directory entry gave
 * them; exists: the target was seen before. */
static bool Transfer_Data(TransferRun &run, const char *source, const char *target, DWORD attributes,
                          bool exists)
{
    HANDLE in = CreateFileA(source, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (in == INVALID_HANDLE_VALUE) {
        if (run.move)
            ReportFileNotFound(run.texts.title, source);
        else
            ShowMessage("Cannot open file %s:\r\n%s", source, SystemErrorText().text);
        return false;
    }
    bool created;
    HANDLE out = Transfer_CreateTarget(target, exists, &created);
    if (out == INVALID_HANDLE_VALUE) {
        if (run.move)
            ReportCannotCreate(run.texts.title, target);
        else
            ShowMessage("Cannot create file %s:\r\n%s", target, SystemErrorText().text);
        CloseHandle(in);
        return false;
    }
    bool ok = true;
    for (;;) {
        DWORD got = 0, put = 0;
        if (!ReadFile(in, run.block, TRANSFER_BLOCK, &got, NULL)) {
            if (run.move)
                ShowMessage("Command MOVE: Disk full writing to %s.", target);
            else
                ShowMessage("Error reading from file %s:\r\n%s", source, SystemErrorText().text);
            ok = false;
            break;
        }
        if (got == 0)
            break;
        if (!WriteFile(out, run.block, got, &put, NULL) || put != got) {
            if (run.move)
                ShowMessage("Command MOVE: Disk full writing to %s.", target);
            else
                ShowMessage("Error writing to file %s:\r\n%s", target, SystemErrorText().text);
            ok = false;
            break;
        }
        if (run.report.Cancelled()) {
            ok = false;
            break;
        }
    }
    /* Through the open handle: a path call would cost another open. */
    FILETIME written;
    if (ok && GetFileTime(in, NULL, NULL, &written)) {
        FILE_BASIC_INFO basic;
        memset(&basic, 0, sizeof basic);
        basic.LastWriteTime.LowPart = written.dwLowDateTime;
        basic.LastWriteTime.HighPart = (LONG)written.dwHighDateTime;
        /* A file just created has the archive attribute alone; 0 leaves
         * the attributes as they are, which spares Wine four system calls. */
        DWORD carried = attributes & (FILE_ATTRIBUTE_ARCHIVE | API_RHS_ATTRIBUTES);
        if (created && carried == FILE_ATTRIBUTE_ARCHIVE)
            basic.FileAttributes = 0;
        else
            basic.FileAttributes = carried != 0 ? carried : FILE_ATTRIBUTE_NORMAL;
        SetFileInformationByHandle(out, FileBasicInfo, &basic, sizeof basic);
    }
    CloseHandle(in);
    CloseHandle(out);
    if (!ok)
        DeleteFileA(target);
    return ok;
}

/* attributes: the source's, from the walk's directory entry (looking
 * them up again by path would cost a path lookup under Wine). */
static bool Transfer_File(TransferRun &run, const char *source, const char *target, DWORD attributes)
{
    if (run.block == NULL &&
        (run.block = (char *)HeapAlloc(GetProcessHeap(), 0, TRANSFER_BLOCK)) == NULL) {
        ShowMessage("%s", run.texts.noBuffer);
        return false;
    }
    run.report.Status(run.texts.status, source, target);
    if (lstrcmpiA(source, target) == 0) {
        ShowMessage(run.texts.toItself, source);
        return false;
    }
    bool exists;
    int answer = Transfer_Confirm(run, source, target, &exists);
    if (answer <= 0)
        return answer == 0;
    if (!Transfer_Data(run, source, target, attributes, exists))
        return false;
    if (run.move && !DeleteFileA(source)) {
        /* The copy is complete but the source is still there: say so, and
         * do not count the file as moved. */
        SystemErrorText error;
        run.report.Add("Copied %s to %s, but the source remains\r\n", source, target);
        ShowMessage("Command MOVE: %s was copied but cannot be deleted:\r\n%s", source, error.text);
        return false;
    }
    run.report.Add(run.texts.logged, source, target);
    run.count++;
    return true;
}

/* The target of one entry through the wild cards; 0 after a message. */
static int Transfer_Target(TransferRun &run, const char *sourcePattern, const char *source,
                           const char *targetPattern, char *target)
{
    char completed[4 * API_PATH_SIZE];
    if (!UtilsWildCardCompleteFileName(sourcePattern, source, targetPattern, completed)) {
        ReportWildCardMismatch(run.texts.title, sourcePattern, targetPattern);
        return 0;
    }
    if (strlen(completed) > API_PATH_MAX) {
        ReportPathTooLong(run.texts.title, completed);
        return 0;
    }
    strcpy(target, completed);
    return 1;
}

static bool Transfer_Walk(TransferRun &run, const char *sourcePattern, const char *targetPattern);

/* A directory: its target directory, its contents, and for a move the
 * emptied source directory. */
static bool Transfer_Tree(TransferRun &run, const char *source, const char *target)
{
    char sourceAll[API_PATH_SIZE], targetAll[API_PATH_SIZE];
    if (!PathJoin(sourceAll, source, "*.*") || !PathJoin(targetAll, target, "*.*")) {
        ReportPathTooLong(run.texts.title, sourceAll[0] ? target : source);
        return false;
    }
    if (!Transfer_MakeDirectory(run, target) || !Transfer_Walk(run, sourceAll, targetAll))
        return false;
    return !run.move || Transfer_RemoveSourceDirectory(run, source);
}

/* One level; false when the walk is to end. */
static bool Transfer_Walk(TransferRun &run, const char *sourcePattern, const char *targetPattern)
{
    FindLoop find(sourcePattern);
    if (find.Found()) do {
        if (find.IsDots() || !find.Passes(run.mask))
            continue;
        char source[API_PATH_SIZE], target[API_PATH_SIZE];
        if (!Api_EntryPath(run.texts.title, sourcePattern, find.data.cFileName, source) ||
            !Transfer_Target(run, sourcePattern, source, targetPattern, target))
            return false;
        bool ok = find.IsDirectory() ? Transfer_Tree(run, source, target)
                                     : Transfer_File(run, source, target, find.data.dwFileAttributes);
        if (!ok && (run.move || run.stopOnError))
            return false;
        if (run.report.Cancelled())
            return false;
    } while (find.Next());
    run.report.Add("\r\n");
    return true;
}

DWORD Transfer_Command(LPVOID record, const TransferTexts &texts, bool move)
{
    OwnedRecord command(record);
    CommandRecord *r = command.r;
    TransferRun run(texts, move);
    run.level = Api_VerifySetting(texts.verifyKey, 2, 3);
    bool quiet = Api_Setting(texts.quietKey, 0) != 0;
    run.stopOnError = move || Api_Setting("CopyError", 1) != 0;
    int index = 1;
    char letter, *value;
    while ((letter = UtilsGetFlag(r->argv, r->argc, &index, &value)) != 0) {
        switch (letter) {
        case '?': return Api_Usage(texts.usage);
        case 'D': run.mask |= FILE_ATTRIBUTE_DIRECTORY; break;
        case 'E':
            if (move)
                return Api_UnknownFlag(command, letter);
            run.stopOnError = false;
            break;
        case 'H': run.mask |= FILE_ATTRIBUTE_HIDDEN; break;
        case 'Q': quiet = true; break;
        case 'S': run.mask |= FILE_ATTRIBUTE_SYSTEM; break;
        case 'W':
            if (!Api_VerifyLevel(command.word(), value, 3, &run.level))
                return 1;
            break;
        default: return Api_UnknownFlag(command, letter);
        }
    }
    char source[API_PATH_SIZE], target[API_PATH_SIZE];
    if (!Api_Operand(command, index, source))
        return 1;
    bool sourceIsDirectory = false;
    if (!PathHasWildCards(source)) {
        DWORD attributes = GetFileAttributesA(source);
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            ReportFileNotFound(texts.title, source);
            return 1;
        }
        sourceIsDirectory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (sourceIsDirectory)
            run.mask |= FILE_ATTRIBUTE_DIRECTORY;
    }
    if (index + 1 < r->argc) {
        if (!Api_Operand(command, index + 1, target))
            return 1;
    } else {
        DWORD length = GetCurrentDirectoryA(sizeof target, target);
        if (length == 0 || length > API_PATH_MAX) {
            ReportPathTooLong(command.word(), "");
            return 1;
        }
    }
    DWORD existing = GetFileAttributesA(target);
    if (existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_DIRECTORY)) {
        char name[API_PATH_SIZE];
        PathFileName(source, name, sizeof name);
        if (!PathJoin(target, target, name)) {
            ReportPathTooLong(command.word(), source);
            return 1;
        }
    } else if (existing != INVALID_FILE_ATTRIBUTES && sourceIsDirectory) {
        ShowMessage(texts.dirOverFile, source, target);
        return 1;
    }
    if (!UtilsIsValidPath(source) || !UtilsIsValidPath(target) || !run.report.Open(texts.title, false))
        return 1;

    run.report.Add(texts.heading, source, target);
    Transfer_Walk(run, source, target);
    if (run.count == 0)
        run.report.Add("%s", texts.none);
    else
        run.report.Add(texts.summary, run.count);
    return run.report.Finish(quiet);
}
