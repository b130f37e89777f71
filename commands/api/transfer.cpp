/*
 * The copy and move walk.  Every target file is written by the utility
 * library's new-file engine: a new target directly, an existing one beside
 * it under a temporary name that takes its place only once complete, so a
 * failed or cancelled copy leaves an old file exactly as it was and removes
 * what it wrote; a moved source is deleted only after its copy is in place.
 */
#include <string.h>
#include "transfer.h"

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
    unsigned __int64 handled = 0;   /* files copied, skipped or failed so far */
    unsigned __int64 total = 0;     /* the files to do, where known (0: not known) */
    unsigned __int64 copied = 0;    /* bytes of the file in progress that are written */

    TransferRun(const TransferTexts &t, bool m) : texts(t), move(m) {}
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

/* A directory question, where the level asks one: No and Cancel both
 * fail. */
static bool Transfer_AskDirectory(TransferRun &run, const char *format, const char *path)
{
    int afterAll;
    if (!Verify_Asks(transferVerify, VERIFY_DIRECTORY, run.level, &afterAll))
        return true;
    char text[API_PATH_SIZE + 32];
    KorvFormat(text, sizeof text, format, path);
    return Transfer_Ask(run, text, afterAll) > 0;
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
    if (!Transfer_AskDirectory(run, "Create directory:\r\n%s", path))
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
    if (!Transfer_AskDirectory(run, "Remove directory:\r\n%s", path))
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
    unsigned kinds = !exists              ? VERIFY_NEW
        : (existing & API_RHS_ATTRIBUTES) ? VERIFY_EXISTING | VERIFY_SPECIAL
                                          : VERIFY_EXISTING;
    int afterAll;
    if (!Verify_Asks(transferVerify, kinds, run.level, &afterAll))
        return 1;
    char sourceInfo[API_DESCRIPTION_SIZE], targetInfo[API_DESCRIPTION_SIZE], text[1024];
    Api_Describe(source, sourceInfo);
    if (exists)
        Api_Describe(target, targetInfo);
    if (!run.move && exists)
        KorvFormat(text, sizeof text, "Copy\r\n%sover existing file\r\n%s", sourceInfo, targetInfo);
    else if (!run.move)
        KorvFormat(text, sizeof text, "Copy\r\n%s%s", sourceInfo, target);
    else if (exists)
        KorvFormat(text, sizeof text, "Overwrite\r\n%swith\r\n%s", sourceInfo, targetInfo);
    else
        KorvFormat(text, sizeof text, "Move\r\n%sto\r\n%s", sourceInfo, target);
    int answer = Transfer_Ask(run, text, afterAll);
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

/* The engine's progress after each block: the cancel box is served (every
 * 50 ms at most); 0 ends the copy as a cancel. */
static int WINAPI Transfer_Progress(void *context, unsigned __int64 done)
{
    TransferRun *run = (TransferRun *)context;
    run->copied = done;
    return !run->report.Cancelled();
}

/* A copy that did not reach the source's end: cancelled (no message), out
 * of memory for the block, or a failed read or write.  The source's
 * position tells the last two apart: a block that was read but not
 * written has moved it past the bytes written. */
static void Transfer_CopyFailed(TransferRun &run, HANDLE in, const char *source, const char *target)
{
    DWORD error = GetLastError();
    if (error == ERROR_CANCELLED)
        return;
    LARGE_INTEGER zero, read;
    zero.QuadPart = 0;
    bool readFailed = SetFilePointerEx(in, zero, &read, FILE_CURRENT) &&
                      (unsigned __int64)read.QuadPart == run.copied;
    SetLastError(error);
    if (readFailed && run.copied == 0 &&
        (error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_OUTOFMEMORY))
        ShowMessage("%s", run.texts.noBuffer);
    else if (!readFailed)
        Transfer_WriteFailed(run, target);
    else if (run.move)
        ShowMessage("Command MOVE: Disk full writing to %s.", target);
    else
        ShowMessage("Error reading from file %s:\r\n%s", source, SystemErrorText().text);
}

/* Writes the source into the new file and puts it in the target's place
 * with the source's last-write time and attributes as its directory entry
 * found them (asking the open source, or the paths, would cost Wine a
 * server call per file).  false after a message (none when cancelled);
 * the new file is gone then and an old target untouched. */
static bool Transfer_Write(TransferRun &run, UtilsNewFile *file, HANDLE in, const char *source,
                           const char *target, const WIN32_FIND_DATAA &found, bool replaceReadOnly)
{
    run.copied = 0;
    if (!UtilsNewFileCopy(file, in, Transfer_Progress, &run)) {
        Transfer_CopyFailed(run, in, source, target);
        UtilsNewFileDiscard(file, NULL);
        return false;
    }
    /* A file just created has the archive attribute alone; 0 leaves the
     * attributes as they are, which spares Wine four system calls. */
    DWORD carried = found.dwFileAttributes & (FILE_ATTRIBUTE_ARCHIVE | API_RHS_ATTRIBUTES);
    DWORD attributes = carried == FILE_ATTRIBUTE_ARCHIVE ? 0
        : carried != 0                                   ? carried
                                                         : FILE_ATTRIBUTE_NORMAL;
    bool direct = strcmp(UtilsNewFileName(file), target) == 0;
    if (UtilsNewFileCommit(file, &found.ftLastWriteTime, attributes, replaceReadOnly))
        return true;
    /* A new target fails here only in its close, where a full disk can
     * show; a replacement in the exchange. */
    if (direct)
        Transfer_WriteFailed(run, target);
    else
        Transfer_CannotCreate(run, target);
    return false;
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
 * written directly, created as new: Wine then does not truncate it, and
 * ext4 starts writing a file truncated to nothing back to the disk as soon
 * as it is closed (which made a 1 GiB copy take 1.6 times as long, and a
 * small file's close twice as long).  Below level 3 no question is asked
 * about a new target, so the existence check is spent only where a file
 * is really there: first where the last target was there too (a tree
 * copied over its earlier copy), else only when the engine finds one and
 * writes beside it. */
static int Transfer_Copy(TransferRun &run, HANDLE in, const char *source, const char *target,
                         const WIN32_FIND_DATAA &found)
{
    DWORD existing = INVALID_FILE_ATTRIBUTES;
    if (run.level >= 3 || run.lastTargetExisted)
        existing = GetFileAttributesA(target);
    run.lastTargetExisted = existing != INVALID_FILE_ATTRIBUTES;
    if (existing == INVALID_FILE_ATTRIBUTES && run.level >= 3) {
        int answer = Transfer_Confirm(run, source, target, existing);
        if (answer <= 0)
            return answer;
    }
    UtilsNewFile *file = UtilsNewFileCreate(target, existing == INVALID_FILE_ATTRIBUTES
                                                        ? UTILS_NEWFILE_DIRECT_WHEN_NEW : 0);
    if (file == NULL) {
        Transfer_CannotCreate(run, target);
        return -1;
    }
    if (strcmp(UtilsNewFileName(file), target) == 0)
        return Transfer_Write(run, file, in, source, target, found, false) ? 1 : -1;
    /* The target is there: the question, where the level asks one. */
    if (existing == INVALID_FILE_ATTRIBUTES) {
        existing = GetFileAttributesA(target);
        run.lastTargetExisted = true;
    }
    int answer = Transfer_Confirm(run, source, target, existing);
    if (answer <= 0) {
        UtilsNewFileDiscard(file, NULL);
        return answer;
    }
    /* A directory cannot be written over; a read-only file only when the
     * user agreed to it. */
    bool agreed = answer == 2 || run.readOnlyAgreed;
    if (existing != INVALID_FILE_ATTRIBUTES &&
        ((existing & FILE_ATTRIBUTE_DIRECTORY) ||
         ((existing & FILE_ATTRIBUTE_READONLY) && !agreed))) {
        UtilsNewFileDiscard(file, NULL);
        SetLastError(ERROR_ACCESS_DENIED);
        Transfer_CannotCreate(run, target);
        return -1;
    }
    return Transfer_Write(run, file, in, source, target, found, agreed) ? 1 : -1;
}

/* found: the source's directory entry, whose attributes and time the copy
 * is given. */
static bool Transfer_File(TransferRun &run, const char *source, const char *target,
                          const WIN32_FIND_DATAA &found)
{
    run.report.StatusPaths(run.texts.status, source, target);
    run.report.Progress(run.handled++, run.total);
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
        run.report.SkipTooLong(run.texts.title, sourceAll[0] ? target : source);
        return true;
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
        if (!run.report.EntryPath(run.texts.title, sourcePattern, find.data.cFileName, source))
            continue;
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
    /* Without a tree the files to do are those of one folder: counted first
     * (an entry costs a small part of a file's copy), so that the cancel
     * box shows how far the run is. */
    if (!(run.mask & FILE_ATTRIBUTE_DIRECTORY)) {
        FindLoop find(source);
        if (find.Found()) do {
            if (!find.IsDirectory() && find.Passes(run.mask))
                run.total++;
        } while (find.Next());
    }
    bool finished = Transfer_Walk(run, source, target);
    char count[64];
    if (run.count == 0)
        KorvFormat(count, sizeof count, "%s", texts.none);
    else
        KorvFormat(count, sizeof count, texts.summary, run.count);
    run.report.Summary(finished, (unsigned)run.count, count);
    return run.report.Finish(quiet);
}
