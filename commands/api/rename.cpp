/*
 * Rename: gives the entries matching a source pattern the names that the
 * target pattern derives from them, optionally in every subdirectory, with
 * the system's move, or for a file onto another drive through the file
 * engine.  A failed rename leaves an existing target in place.
 */
#include <string.h>
#include "apiint.h"

struct RenameRun {
    ApiReport report;
    DWORD mask = 0;
    int level = 3;
    bool readOnlyAgreed = false;    /* "Yes to &All" given for read-only targets */
    int count = 0;
};

/* The question, where the level asks for one: 2 the user agreed, 1 go on
 * unasked, 0 skip, -1 fail. */
static int Rename_Confirm(RenameRun &run, const char *source, DWORD attributes, const char *target,
                          bool overExisting)
{
    unsigned kind = overExisting                  ? VERIFY_EXISTING
        : (attributes & FILE_ATTRIBUTE_DIRECTORY) ? VERIFY_DIRECTORY
        : (attributes & API_RHS_ATTRIBUTES)       ? VERIFY_SPECIAL
                                                  : VERIFY_FILE;
    int afterAll;
    if (!Verify_Asks(renameVerify, kind, run.level, &afterAll))
        return 1;
    char sourceInfo[API_DESCRIPTION_SIZE], targetInfo[API_DESCRIPTION_SIZE], text[1024];
    Api_Describe(source, sourceInfo);
    if (overExisting) {
        Api_Describe(target, targetInfo);
        KorvFormat(text, sizeof text, "Rename\r\n%sover existing file\r\n%s", sourceInfo, targetInfo);
    } else {
        KorvFormat(text, sizeof text, "Rename\r\n%sto\r\n%s", sourceInfo, target);
    }
    switch (run.report.Confirm(text)) {
    case IDYES:
        return 2;
    case CONFIRM_YES_TO_ALL:
        run.level = afterAll;
        /* From level 0 on nothing is asked: this answer stands for the
         * read-only targets too. */
        if (run.level == 0)
            run.readOnlyAgreed = true;
        return 2;
    case IDNO:
        return 0;
    }
    return -1;
}

/* The engine's progress after each block: 0 ends the copy as a cancel. */
static int WINAPI Rename_Progress(void *context, unsigned __int64 done)
{
    (void)done;
    return !((RenameRun *)context)->report.Cancelled();
}

/* A file renamed onto another drive, where the system cannot just give it
 * a new name: the file engine writes it beside an existing target with
 * its time and attributes, and only once it has taken the target's place
 * is the source removed.  false with the last error set; the old target is
 * then exactly as it was (a source that cannot be removed is said in the
 * report: the copy stays). */
static bool Rename_AcrossDrives(RenameRun &run, const char *source, const char *target,
                                DWORD attributes)
{
    HANDLE in = CreateFileA(source, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, NULL);
    if (in == INVALID_HANDLE_VALUE)
        return false;
    FILETIME written;
    bool timed = GetFileTime(in, NULL, NULL, &written) != 0;
    UtilsNewFile *file = UtilsNewFileCreate(target, UTILS_NEWFILE_DIRECT_WHEN_NEW);
    bool done = file != NULL;
    if (done && !UtilsNewFileCopy(file, in, Rename_Progress, &run)) {
        UtilsNewFileDiscard(file, NULL);
        done = false;
    } else if (done) {
        DWORD kept = attributes & (FILE_ATTRIBUTE_ARCHIVE | API_RHS_ATTRIBUTES);
        done = UtilsNewFileCommit(file, timed ? &written : NULL,
                                  kept ? kept : FILE_ATTRIBUTE_NORMAL, TRUE) != 0;
    }
    DWORD error = GetLastError();
    CloseHandle(in);
    SetLastError(error);
    if (!done)
        return false;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        SetFileAttributesA(source, attributes & ~FILE_ATTRIBUTE_READONLY);
    if (DeleteFileA(source) && Api_Gone(source))
        return true;
    error = GetLastError();
    SetFileAttributesA(source, attributes);
    run.report.Add("Copied %s to %s, but the source remains\r\n", source, target);
    SetLastError(error);
    return false;
}

static bool Rename_Entry(RenameRun &run, const char *source, const char *target)
{
    DWORD attributes = GetFileAttributesA(source);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        ReportFileNotFound("Rename", source);
        return false;
    }
    /* A new spelling of the same name is no rename over another entry. */
    bool sameEntry = lstrcmpiA(source, target) == 0;
    DWORD existing = sameEntry ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(target);
    if (existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_DIRECTORY)) {
        ShowMessage("Cannot rename %s because the directory %s already exists.", source, target);
        return false;
    }
    if (!Api_CheckNotDevice("Rename", target))
        return false;
    int answer = Rename_Confirm(run, source, attributes, target, existing != INVALID_FILE_ATTRIBUTES);
    if (answer <= 0)
        return answer == 0;
    /* A read-only target is replaced only when the user agreed, as copy
     * and move do; it loses its attribute only for the exchange. */
    bool readOnly = existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_READONLY);
    if (readOnly && answer != 2 && !run.readOnlyAgreed) {
        SetLastError(ERROR_ACCESS_DENIED);
        ShowMessage("Cannot rename %s to %s:\r\n%s", source, target, SystemErrorText().text);
        return false;
    }
    if (readOnly)
        SetFileAttributesA(target, existing & ~FILE_ATTRIBUTE_READONLY);
    /* The replacing move keeps the existing target when it fails.  It is
     * done only when the source is really gone (a new spelling of the same
     * name is the same entry). */
    bool renamed = MoveFileExA(source, target, MOVEFILE_REPLACE_EXISTING) != 0;
    if (!renamed && GetLastError() == ERROR_NOT_SAME_DEVICE &&
        !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        renamed = Rename_AcrossDrives(run, source, target, attributes);
    if (!renamed || !(sameEntry || Api_Gone(source))) {
        bool cancelled = GetLastError() == ERROR_CANCELLED;
        if (readOnly && GetFileAttributesA(source) != INVALID_FILE_ATTRIBUTES)
            SetFileAttributesA(target, existing);
        if (!cancelled)
            ShowMessage("Cannot rename %s to %s", source, target);
        return false;
    }
    run.report.Add("Renamed %s to %s\r\n", source, target);
    run.count++;
    return true;
}

/* One level: with -d the subdirectories first, then the entries here. */
static bool Rename_Walk(RenameRun &run, const char *sourcePattern, const char *targetPattern)
{
    if (run.mask & FILE_ATTRIBUTE_DIRECTORY) {
        char sourceAll[API_PATH_SIZE], targetAll[API_PATH_SIZE];
        if (!Api_EntryPath("Rename", sourcePattern, "*.*", sourceAll) ||
            !Api_EntryPath("Rename", targetPattern, "*.*", targetAll))
            return false;
        FindLoop find(sourceAll);
        if (find.Found()) do {
            if (!find.Passes(run.mask) || !find.IsDirectory() || find.IsDots())
                continue;
            char source[API_PATH_SIZE], target[API_PATH_SIZE];
            char sourceName[API_PATH_SIZE], targetName[API_PATH_SIZE];
            char sourceChild[API_PATH_SIZE], targetChild[API_PATH_SIZE];
            if (!Api_EntryPath("Rename", sourcePattern, find.data.cFileName, source))
                return false;
            if (!Api_TargetName("Rename", sourceAll, source, targetAll, target))
                return false;
            PathFileName(sourcePattern, sourceName, sizeof sourceName);
            PathFileName(targetPattern, targetName, sizeof targetName);
            if (!PathJoin(sourceChild, source, sourceName) || !PathJoin(targetChild, target, targetName)) {
                ReportPathTooLong("Rename", source);
                return false;
            }
            if (!Rename_Walk(run, sourceChild, targetChild) || run.report.Cancelled())
                return false;
        } while (find.Next());
    }
    FindLoop find(sourcePattern);
    if (find.Found()) do {
        if (!find.Passes(run.mask) || find.IsDots())
            continue;
        char source[API_PATH_SIZE], target[API_PATH_SIZE];
        if (!Api_EntryPath("Rename", sourcePattern, find.data.cFileName, source) ||
            !Api_TargetName("Rename", sourcePattern, source, targetPattern, target) ||
            !Rename_Entry(run, source, target) || run.report.Cancelled())
            return false;
    } while (find.Next());
    run.report.Add("\r\n");
    return true;
}

KORV_COMMAND(Rename)
{
    OwnedRecord command(record);
    CommandRecord *r = command.r;
    RenameRun run;
    run.level = Api_VerifySetting("RenameVerify", 3, 4);
    bool quiet = Api_Setting("RenameQuiet", 0) != 0;
    int index = 1;
    char letter, *value;
    while ((letter = UtilsGetFlag(r->argv, r->argc, &index, &value)) != 0) {
        switch (letter) {
        case '?': return Api_Usage("rename [-d -h -q -s -w0/1/2/3] <file name> <file name>\r\n - copy file.");
        case 'D': run.mask |= FILE_ATTRIBUTE_DIRECTORY; break;
        case 'H': run.mask |= FILE_ATTRIBUTE_HIDDEN; break;
        case 'Q': quiet = true; break;
        case 'S': run.mask |= FILE_ATTRIBUTE_SYSTEM; break;
        case 'W':
            if (!Api_VerifyLevel(command.word(), value, 4, &run.level))
                return 1;
            break;
        default: return Api_UnknownFlag(command, letter);
        }
    }
    char source[API_PATH_SIZE], target[API_PATH_SIZE];
    if (!Api_Operand(command, index, source) || !Api_Operand(command, index + 1, target, 2))
        return 1;
    if (!Api_CheckNotDevice("Rename", target) || !UtilsIsValidPath(source) || !run.report.Open("Rename", false))
        return 1;

    run.report.Add("Renaming from:\r\n%s\r\nto:\r\n%s\r\n\r\n", source, target);
    Rename_Walk(run, source, target);
    if (run.count == 0)
        run.report.Add("No files renamed");
    else
        run.report.Add("%i files renamed.\r\n", run.count);
    return run.report.Finish(quiet);
}
