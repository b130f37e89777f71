/*
 * Delete (del): deletes the files matching a pattern and, with -d, the
 * matching files of every subdirectory and the whole trees whose names
 * match.  Asks according to the verify level; a failure is shown in a box
 * that lets the user go on.
 */
#include <string.h>
#include <algorithm>
#include <string>
#include <vector>
#include "apiint.h"

struct DeleteRun {
    ApiReport report;
    DWORD mask = 0;
    bool recurse = false;
    int level = 2;
    DWORD files = 0, directories = 0;
};

/* The answer to a question (the description of the entry between the
 * question and the note): true to go on, *keep when the item is to stay. */
static bool Delete_Ask(DeleteRun &run, const char *question, const char *path, const char *note,
                       int levelAfterAll, bool *keep)
{
    char info[API_DESCRIPTION_SIZE], text[API_DESCRIPTION_SIZE + 160];
    Api_Describe(path, info);
    KorvFormat(text, sizeof text, "%s%s%s", question, info, note);
    switch (run.report.Confirm(text)) {
    case IDYES:
        return true;
    case CONFIRM_YES_TO_ALL:
        run.level = levelAfterAll;
        return true;
    case IDNO:
        *keep = true;
        return true;
    }
    return false;
}

/* A failure the user may pass over: true (OK) to go on. */
static bool Delete_Failed(DeleteRun &run, const char *format, const char *path)
{
    run.report.ShowStatus();
    BringWindowToTop(run.report.progress.box);
    SetForegroundWindow(run.report.progress.box);
    if (AskOkCancel(format, path) == IDOK)
        return true;
    run.report.stoppedByUser = true;
    return false;
}

/* Clears the entry's read-only, hidden and system attributes and removes
 * it: true only when it is really gone (the system can report success for
 * a file that stays, in a folder the user may not change).  When it stays,
 * the attributes are put back as they were. */
static bool Delete_Entry(const char *path, DWORD attributes, BOOL (WINAPI *remove)(const char *))
{
    bool cleared = (attributes & API_RHS_ATTRIBUTES) != 0 && SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
    if (remove(path) && Api_Gone(path))
        return true;
    if (cleared)
        SetFileAttributesA(path, attributes);
    return false;
}

static bool Delete_Walk(DeleteRun &run, const char *pattern);

/* Counts the files and directories below a directory (links not entered);
 * false when a path does not fit, the counts then being those found. */
static bool Delete_Count(const char *path, unsigned __int64 *files, unsigned __int64 *directories)
{
    char all[API_PATH_SIZE];
    if (!PathJoin(all, path, "*.*"))
        return false;
    bool complete = true;
    FindLoop find(all);
    if (find.Found()) do {
        if (find.IsDots())
            continue;
        if (!find.IsDirectory()) {
            (*files)++;
            continue;
        }
        (*directories)++;
        char child[API_PATH_SIZE];
        complete = PathJoin(child, path, find.data.cFileName) &&
            Delete_Count(child, files, directories) && complete;
    } while (find.Next());
    return complete;
}

/* Asks about a directory, then (when the user agrees) deletes its contents
 * and itself: the question comes while everything in it is still there,
 * with what it holds. */
static bool Delete_Directory(DeleteRun &run, const char *path)
{
    run.report.Status("Removing directory\r\n%s", path);
    char all[API_PATH_SIZE];
    if (!PathJoin(all, path, "*.*")) {
        run.report.SkipTooLong("Delete", path);
        return true;
    }
    bool keep = false;
    int afterAll;
    if (Verify_Asks(deleteVerify, VERIFY_DIRECTORY, run.level, &afterAll)) {
        unsigned __int64 files = 0, directories = 0;
        char holding[96] = "";
        if (Delete_Count(path, &files, &directories))
            KorvFormat(holding, sizeof holding, "It holds %I64u files and %I64u subdirectories.",
                       files, directories);
        if (!Delete_Ask(run, "Delete directory\r\n", path, holding, afterAll, &keep))
            return false;
    }
    if (keep)
        return true;
    if (!Delete_Walk(run, all))
        return false;
    if (!Delete_Entry(path, GetFileAttributesA(path), RemoveDirectoryA))
        return Delete_Failed(run, "Command DELETE: Cannot remove directory %s.", path);
    run.report.Add("Removed %s\r\n\r\n", path);
    run.directories++;
    return true;
}

static bool Delete_File(DeleteRun &run, const char *path, DWORD attributes)
{
    run.report.Status("Deleting file\r\n%s", path);
    unsigned kinds = VERIFY_FILE | ((attributes & API_RHS_ATTRIBUTES) ? VERIFY_SPECIAL : 0);
    bool keep = false;
    int afterAll;
    if (Verify_Asks(deleteVerify, kinds, run.level, &afterAll) &&
        !Delete_Ask(run, "Delete file\r\n", path, "", afterAll, &keep))
        return false;
    if (keep)
        return true;
    if (!Delete_Entry(path, attributes, DeleteFileA))
        return Delete_Failed(run, "Command DELETE: Cannot delete file %s.", path);
    run.files++;
    run.report.Add("Deleted %s\r\n", path);
    return true;
}

/* One level of the pattern; false when the walk is to end.  With -d the
 * directories that the pattern names go whole (asked about first); the
 * child pattern is walked only in the other subdirectories. */
static bool Delete_Walk(DeleteRun &run, const char *pattern)
{
    if (!strchr(pattern, '\\')) {
        ReportNotQualified("Delete", pattern);
        return false;
    }
    std::vector<std::string> whole;
    if (run.recurse) {
        FindLoop find(pattern, true);
        if (find.Found()) do {
            if (!find.IsDirectory() || !find.Passes(run.mask) || find.IsDots())
                continue;
            /* A directory link is left as it is: removing it could remove
             * the folder it points to (see FindLoop). */
            char path[API_PATH_SIZE];
            if (!find.IsLink())
                whole.push_back(find.data.cFileName);
            else if (run.report.EntryPath("Delete", pattern, find.data.cFileName, path))
                run.report.Add("Skipped directory link %s\r\n", path);
        } while (find.Next());
    }
    char all[API_PATH_SIZE];
    if (run.recurse && !Api_IsDirectory(pattern) &&
        run.report.EntryPath("Delete", pattern, "*.*", all)) {
        FindLoop find(all);
        if (find.Found()) do {
            if (!find.Passes(run.mask) || !find.IsDirectory() || find.IsDots() ||
                std::find(whole.begin(), whole.end(), find.data.cFileName) != whole.end())
                continue;
            char child[API_PATH_SIZE];
            if (!run.report.ChildPattern("Delete", pattern, find.data.cFileName, child))
                continue;
            if (!Delete_Walk(run, child) || run.report.Cancelled())
                return false;
        } while (find.Next());
    }
    for (const std::string &name : whole) {
        char path[API_PATH_SIZE];
        if (!run.report.EntryPath("Delete", pattern, name.c_str(), path))
            continue;
        if (!Delete_Directory(run, path) || run.report.Cancelled())
            return false;
    }
    int handled = 0;
    FindLoop find(pattern);
    if (find.Found()) do {
        if (find.IsDirectory() || !find.Passes(run.mask))
            continue;
        char path[API_PATH_SIZE];
        handled++;
        if (!run.report.EntryPath("Delete", pattern, find.data.cFileName, path))
            continue;
        if (!Delete_File(run, path, find.data.dwFileAttributes) || run.report.Cancelled())
            return false;
    } while (find.Next());
    if (handled > 0)
        run.report.Add("\r\n");
    return true;
}

KORV_COMMAND(Delete)
{
    OwnedRecord command(record);
    CommandRecord *r = command.r;
    DeleteRun run;
    run.level = Api_VerifySetting("DeleteVerify", 2, 3);
    bool quiet = Api_Setting("DeleteQuiet", 0) != 0;
    int index = 1;
    char letter, *value;
    while ((letter = UtilsGetFlag(r->argv, r->argc, &index, &value)) != 0) {
        switch (letter) {
        case '?': return Api_Usage("delete/del [-d -h -q -r -s -w0/1/2/3] <file name>\r\n - delete a file.");
        case 'D':
            run.mask |= FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
            run.recurse = true;
            break;
        case 'H': run.mask |= FILE_ATTRIBUTE_HIDDEN; break;
        case 'Q': quiet = true; break;
        case 'R': run.mask |= FILE_ATTRIBUTE_READONLY; break;
        case 'S': run.mask |= FILE_ATTRIBUTE_SYSTEM; break;
        case 'W':
            if (!Api_VerifyLevel(command.word(), value, 3, &run.level))
                return 1;
            break;
        default: return Api_UnknownFlag(command, letter);
        }
    }
    char pattern[API_PATH_SIZE];
    if (!Api_Operand(command, index, pattern))
        return 1;
    if (!PathHasWildCards(pattern) &&
        (UtilsIsDriveName(pattern) || (!run.recurse && Api_IsDirectory(pattern))) &&
        !Api_AddAllFiles(command.word(), pattern))
        return 1;
    if (!UtilsIsValidPath(pattern) || !run.report.Open("Delete", false))
        return 1;

    run.report.Add("Deleting %s\r\n\r\n", pattern);
    bool finished = Delete_Walk(run, pattern);
    char count[96];
    if (run.directories == 0)
        KorvFormat(count, sizeof count, "%i files deleted\r\n", (int)run.files);
    else
        KorvFormat(count, sizeof count, "%i files deleted, %i directories removed\r\n",
                   (int)run.files, (int)run.directories);
    run.report.Summary(finished, run.files, count);
    return run.report.Finish(quiet);
}

KORV_COMMAND(Del)
{
    return Delete(record);
}
