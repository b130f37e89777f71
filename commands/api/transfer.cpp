/*
 * The copy and move walk.  A target file is written block by block; a
 * failed or cancelled transfer removes what it wrote, an existing target is
 * replaced only by a complete copy, and a moved source is deleted only
 * after its copy is complete.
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
    bool readOnlyAgreed = false;    /* "Yes to &All" given for read-only targets */
    bool lastTargetExisted = false;
    int count = 0;
    char *block = NULL;

    TransferRun(const TransferTexts &t, bool m) : texts(t), move(m) {}
    ~TransferRun() { if (block) HeapFree(GetProcessHeap(), 0, block); }
};

/* The confirm box: 1 go on, 0 skip the item, -1 the item fails.  "Yes to
 * &All" sets the level given; at level 0 that answer also stands for the
 * read-only targets that are no longer asked about. */
static int Transfer_Ask(TransferRun &run, const char *text, int levelAfterAll)
{
    switch (run.report.Confirm(text)) {
    case IDYES:
        return 1;
    case CONFIRM_YES_TO_ALL:
        run.level = levelAfterAll;
        if (levelAfterAll == 0)
            run.readOnlyAgreed = true;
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

/* attributes: the target's, or INVALID_FILE_ATTRIBUTES when it is new. */
static bool Transfer_MakeDirectory(TransferRun &run, const char *path, DWORD attributes)
{
    if (!Api_CheckNotDevice(run.texts.title, path))
        return false;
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

/* The question before a file, where the level asks for one: 2 the user
 * agreed, 1 go on unasked, 0 skip, -1 fail.  existing: the target's
 * attributes, or INVALID_FILE_ATTRIBUTES for a new target. */
static int Transfer_Confirm(TransferRun &run, const char *source, const char *target, DWORD existing)
{
    bool exists = existing != INVALID_FILE_ATTRIBUTES;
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
    int answer = Transfer_Ask(run, text, run.level - 1);
    return answer > 0 ? 2 : answer;
}

/* The target cannot be made; the reason is the last error. */
static void Transfer_CannotCreate(TransferRun &run, const char *target)
{
    if (run.move)
        ReportCannotCreate(run.texts.title, target);
    else
        ShowMessage("Cannot create file %s:\r\n%s", target, SystemErrorText().text);
}

static void Transfer_WriteFailed(TransferRun &run, const char *target)
{
    if (run.move)
        ShowMessage("Command MOVE: Disk full writing to %s.", target);
    else
        ShowMessage("Error writing to file %s:\r\n%s", target, SystemErrorText().text);
}

/* Writes all of the data: WriteFile may write less than it was given and
 * still report success (a disk that has just filled up); the rest is
 * written again, and a write of nothing is a full disk. */
static bool Transfer_Write(HANDLE out, const char *data, DWORD size)
{
    while (size > 0) {
        DWORD put = 0;
        if (!WriteFile(out, data, size, &put, NULL))
            return false;
        if (put == 0) {
            SetLastError(ERROR_DISK_FULL);
            return false;
        }
        data += put;
        size -= put;
    }
    return true;
}

/* Copies the data from in to out, then gives out the source's last-write
 * time and attributes as its directory entry found them (asking the open
 * source, or the paths, would cost Wine a server call per file) through
 * its handle.  false after a message, or when cancelled. */
static bool Transfer_Blocks(TransferRun &run, HANDLE in, HANDLE out, const char *source,
                            const char *target, const WIN32_FIND_DATAA &found)
{
    bool ok = true;
    for (;;) {
        DWORD got = 0;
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
        if (!Transfer_Write(out, run.block, got)) {
            Transfer_WriteFailed(run, target);
            ok = false;
            break;
        }
        if (run.report.Cancelled()) {
            ok = false;
            break;
        }
    }
    if (ok) {
        FILE_BASIC_INFO basic;
        memset(&basic, 0, sizeof basic);
        basic.LastWriteTime.LowPart = found.ftLastWriteTime.dwLowDateTime;
        basic.LastWriteTime.HighPart = (LONG)found.ftLastWriteTime.dwHighDateTime;
        /* The file was just created and has the archive attribute alone; 0
         * leaves the attributes as they are, which spares Wine four system
         * calls. */
        DWORD carried = found.dwFileAttributes & (FILE_ATTRIBUTE_ARCHIVE | API_RHS_ATTRIBUTES);
        basic.FileAttributes = carried == FILE_ATTRIBUTE_ARCHIVE ? 0
                             : carried != 0 ? carried : FILE_ATTRIBUTE_NORMAL;
        SetFileInformationByHandle(out, FileBasicInfo, &basic, sizeof basic);
    }
    return ok;
}

/* Closes a written file; the close can be where a full disk shows. */
static bool Transfer_Close(TransferRun &run, HANDLE out, const char *target, bool ok)
{
    if (!CloseHandle(out) && ok) {
        Transfer_WriteFailed(run, target);
        return false;
    }
    return ok;
}

/* The complete copy takes the target's place through its own handle, still
 * open: MoveFileExA would first open it again by name, which costs Wine
 * more than the copy of a small file.  Every block was accepted by then. */
static bool Transfer_RenameOver(HANDLE out, const char *target)
{
    struct {
        FILE_RENAME_INFO info;
        WCHAR room[API_PATH_SIZE];
    } rename;
    memset(&rename, 0, sizeof rename);
    int length = MultiByteToWideChar(CP_ACP, 0, target, -1, rename.info.FileName, API_PATH_SIZE + 1);
    if (length <= 0)
        return false;
    rename.info.ReplaceIfExists = TRUE;
    rename.info.FileNameLength = (DWORD)(length - 1) * sizeof(WCHAR);
    return SetFileInformationByHandle(out, FileRenameInfo, &rename, sizeof rename) != 0;
}

/* A new file beside the target, in the same folder, that a copy is written
 * to before it takes the target's place: its name in *temporary. */
static HANDLE Transfer_CreateBeside(const char *target, char *temporary)
{
    char directory[API_PATH_SIZE];
    PathDirectory(target, directory, sizeof directory);
    /* "~kv1234.tmp", or "~1234" where a longer name would not fit. */
    bool roomy = strlen(directory) + 12 < API_PATH_SIZE;
    DWORD seed = GetTickCount() ^ (GetCurrentThreadId() << 12);
    for (DWORD i = 0; i < 64; i++) {
        Api_Format(temporary, API_PATH_SIZE, roomy ? "%s\\~kv%04X.tmp" : "%s\\~%04X", directory,
                   (unsigned)((seed + i * 40503u) & 0xFFFF));
        HANDLE out = CreateFileA(temporary, GENERIC_WRITE | DELETE, 0, NULL, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, NULL);
        DWORD error = GetLastError();
        if (out != INVALID_HANDLE_VALUE || (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS))
            return out;
    }
    return INVALID_HANDLE_VALUE;
}

/* Replaces an existing target: the copy is written beside it and takes its
 * place only once complete, so that a failed, cancelled or full-disk copy
 * leaves the old file exactly as it was.  A read-only target (which the
 * user has agreed to replace) loses its attribute only for the exchange. */
static bool Transfer_Replace(TransferRun &run, HANDLE in, const char *source, const char *target,
                             const WIN32_FIND_DATAA &found, DWORD existing)
{
    char temporary[API_PATH_SIZE];
    HANDLE out = Transfer_CreateBeside(target, temporary);
    if (out == INVALID_HANDLE_VALUE) {
        Transfer_CannotCreate(run, target);
        return false;
    }
    bool ok = Transfer_Blocks(run, in, out, source, target, found);
    bool readOnly = (existing & FILE_ATTRIBUTE_READONLY) != 0;
    if (ok && readOnly)
        SetFileAttributesA(target, existing & ~FILE_ATTRIBUTE_READONLY);
    bool renamed = ok && Transfer_RenameOver(out, target);
    ok = Transfer_Close(run, out, target, ok);
    if (ok && !renamed && !MoveFileExA(temporary, target, MOVEFILE_REPLACE_EXISTING)) {
        Transfer_CannotCreate(run, target);
        ok = false;
    }
    if (!ok && readOnly)
        SetFileAttributesA(target, existing);
    if (!ok && !renamed)
        DeleteFileA(temporary);
    return ok;
}

/* The source, opened for reading; INVALID_HANDLE_VALUE after a message. */
static HANDLE Transfer_OpenSource(TransferRun &run, const char *source)
{
    HANDLE in = CreateFileA(source, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (in != INVALID_HANDLE_VALUE)
        return in;
    SystemErrorText error;
    /* A file that is there but cannot be opened (locked, say) is given the
     * system's reason, not "cannot find". */
    if (run.move && GetFileAttributesA(source) == INVALID_FILE_ATTRIBUTES)
        ReportFileNotFound(run.texts.title, source);
    else
        ShowMessage("Cannot open file %s:\r\n%s", source, error.text);
    return INVALID_HANDLE_VALUE;
}

/* Copies one file into place, asking where the level says so: 1 copied,
 * 0 skipped, -1 failed (after a message).  A target not known to exist is
 * first created as new: Wine then does not truncate it, and ext4 starts
 * writing a file truncated to nothing back to the disk as soon as it is
 * closed (which made a 1 GiB copy take 1.6 times as long, and a small
 * file's close twice as long).  Below level 3 no question is asked about
 * a new target, so the existence check is spent only where a file is
 * really there: first where the last target was there too (a tree copied
 * over its earlier copy), else only when the creation finds one. */
static int Transfer_Copy(TransferRun &run, HANDLE in, const char *source, const char *target,
                         const WIN32_FIND_DATAA &found)
{
    DWORD existing = INVALID_FILE_ATTRIBUTES;
    if (run.level >= 3 || run.lastTargetExisted)
        existing = GetFileAttributesA(target);
    run.lastTargetExisted = existing != INVALID_FILE_ATTRIBUTES;
    if (existing == INVALID_FILE_ATTRIBUTES) {
        if (run.level >= 3) {
            int answer = Transfer_Confirm(run, source, target, existing);
            if (answer <= 0)
                return answer;
        }
        HANDLE out = CreateFileA(target, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
        if (out != INVALID_HANDLE_VALUE) {
            if (Transfer_Close(run, out, target, Transfer_Blocks(run, in, out, source, target, found)))
                return 1;
            DeleteFileA(target);
            return -1;
        }
        DWORD error = GetLastError();
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
            existing = GetFileAttributesA(target);
        run.lastTargetExisted = existing != INVALID_FILE_ATTRIBUTES;
        if (existing == INVALID_FILE_ATTRIBUTES) {
            SetLastError(error);
            Transfer_CannotCreate(run, target);
            return -1;
        }
    }
    int answer = Transfer_Confirm(run, source, target, existing);
    if (answer <= 0)
        return answer;
    /* A directory cannot be written over; a read-only file only when the
     * user agreed to it. */
    bool agreed = answer == 2 || run.readOnlyAgreed;
    if ((existing & FILE_ATTRIBUTE_DIRECTORY) || ((existing & FILE_ATTRIBUTE_READONLY) && !agreed)) {
        SetLastError(ERROR_ACCESS_DENIED);
        Transfer_CannotCreate(run, target);
        return -1;
    }
    return Transfer_Replace(run, in, source, target, found, existing) ? 1 : -1;
}

/* found: the source's directory entry, whose attributes and time the copy
 * is given. */
static bool Transfer_File(TransferRun &run, const char *source, const char *target,
                          const WIN32_FIND_DATAA &found)
{
    if (run.block == NULL &&
        (run.block = (char *)HeapAlloc(GetProcessHeap(), 0, TRANSFER_BLOCK)) == NULL) {
        ShowMessage("%s", run.texts.noBuffer);
        return false;
    }
    run.report.StatusPaths(run.texts.status, source, target);
    /* The system's case mapping keeps a name's length: only names of one
     * length need comparing (lstrcmpiA costs Wine a conversion of both). */
    if (strlen(source) == strlen(target) && lstrcmpiA(source, target) == 0) {
        ShowMessage(run.texts.toItself, source);
        return false;
    }
    if (!Api_CheckNotDevice(run.texts.title, target))
        return false;
    HANDLE in = Transfer_OpenSource(run, source);
    if (in == INVALID_HANDLE_VALUE)
        return false;
    int copied = Transfer_Copy(run, in, source, target, found);
    CloseHandle(in);
    if (copied <= 0)
        return copied == 0;
    if (run.move && !(DeleteFileA(source) && Api_Gone(source))) {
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
    /* A target folder that is a directory link would take the copies out
     * of the target tree, to the folder it points to. */
    DWORD existing = GetFileAttributesA(target);
    if (Api_IsDirectoryLink(existing)) {
        run.report.Add("Skipped directory link %s\r\n", target);
        return true;
    }
    if (!Transfer_MakeDirectory(run, target, existing) || !Transfer_Walk(run, sourceAll, targetAll))
        return false;
    return !run.move || Transfer_RemoveSourceDirectory(run, source);
}

/* One level; false when the walk is to end. */
static bool Transfer_Walk(TransferRun &run, const char *sourcePattern, const char *targetPattern)
{
    FindLoop find(sourcePattern, true);
    if (find.Found()) do {
        if (find.IsDots() || !find.Passes(run.mask))
            continue;
        char source[API_PATH_SIZE], target[API_PATH_SIZE];
        if (!Api_EntryPath(run.texts.title, sourcePattern, find.data.cFileName, source))
            return false;
        /* Nothing is copied or moved through a directory link: it stays,
         * and the report says so. */
        if (find.IsLink()) {
            run.report.Add("Skipped directory link %s\r\n", source);
            continue;
        }
        if (!Api_TargetName(run.texts.title, sourcePattern, source, targetPattern, target))
            return false;
        bool ok = find.IsDirectory() ? Transfer_Tree(run, source, target)
                                     : Transfer_File(run, source, target, find.data);
        if (!ok && (run.move || run.stopOnError))
            return false;
        if (run.report.Cancelled())
            return false;
    } while (find.Next());
    run.report.Add("\r\n");
    return true;
}

/* True when a tree would be written inside the tree being walked, where
 * the walk would meet its own copies until the path limit.  The tree is
 * the source directory, or with -d the directory of a source pattern; the
 * place written to is the target itself, or the directory of a target
 * pattern.  Compared by identity, whatever the spelling of either. */
static bool Transfer_IntoItself(const char *source, bool sourceIsDirectory, DWORD mask, const char *target)
{
    char root[API_PATH_SIZE], place[API_PATH_SIZE];
    if (sourceIsDirectory)
        lstrcpynA(root, source, sizeof root);
    else if (mask & FILE_ATTRIBUTE_DIRECTORY)
        PathDirectory(source, root, sizeof root);
    else
        return false;
    if (PathHasWildCards(target))
        PathDirectory(target, place, sizeof place);
    else
        lstrcpynA(place, target, sizeof place);
    return Api_InsideTree(place, root);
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
        if (!Api_Operand(command, index + 1, target, 2))
            return 1;
    } else {
        DWORD length = GetCurrentDirectoryA(sizeof target, target);
        if (length == 0 || length > API_PATH_MAX) {
            ReportPathTooLong(command.word(), "");
            return 1;
        }
    }
    if (!Api_CheckNotDevice(texts.title, target))
        return 1;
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
    if (!UtilsIsValidPath(source) || !UtilsIsValidPath(target))
        return 1;
    if (Transfer_IntoItself(source, sourceIsDirectory, run.mask, target)) {
        ShowMessage(texts.intoItself, source, target);
        return 1;
    }
    if (!run.report.Open(texts.title, false))
        return 1;

    run.report.Add(texts.heading, source, target);
    Transfer_Walk(run, source, target);
    if (run.count == 0)
        run.report.Add("%s", texts.none);
    else
        run.report.Add(texts.summary, run.count);
    return run.report.Finish(quiet);
}
