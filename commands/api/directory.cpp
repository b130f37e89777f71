/*
 * Directory (dir): the entries matching a pattern, optionally through the
 * matching subdirectories, with counts, byte totals and the free space.
 * Chdir, Mkdir and Rmdir (cd, md, rd): one system call on the operand.
 */
#include <string.h>
#include "apiint.h"

struct DirRun {
    ApiReport report;
    DWORD mask = 0;
    bool recurse = false;
    bool quiet = false;
    ApiWalkEnd end;
    unsigned long long seen = 0;    /* entries counted so far, for a cancelled run */
    /* Serves the cancel box; true (and noted) when the user has cancelled. */
    bool Cancelled() { return end.cancelled = end.cancelled || report.Cancelled(); }
};

/* A disk or a tree can hold more than 4 GiB and more than 2^32 entries. */
struct DirTotals {
    unsigned long long entries = 0;
    unsigned long long bytes = 0;
};

/* Appends one level (subtrees first) and adds its grand totals to *totals;
 * false when the walk was cancelled.  A subdirectory whose pattern would
 * not fit a path field is left out (the first one reported). */
static bool Dir_Walk(DirRun &run, const char *pattern, DirTotals *totals)
{
    DirTotals subtree, level;
    run.report.Status("Directory of\r\n%s", pattern);

    if (run.recurse) {
        FindLoop find(pattern);
        if (find.Found()) do {
            if (!find.Passes(run.mask) || !find.IsDirectory() || find.IsDots())
                continue;
            char directory[API_PATH_SIZE], entry[API_PATH_SIZE], child[API_PATH_SIZE];
            PathDirectory(pattern, directory, sizeof directory);
            if (!PathJoin(entry, directory, find.data.cFileName) || !PathJoin(child, entry, "*.*"))
                run.end.TooLong("Directory", directory, find.data.cFileName);
            else if (!Dir_Walk(run, child, &subtree))
                return false;
            if (run.Cancelled())
                return false;
        } while (find.Next());
    }

    run.report.Add("Directory of %s\r\n", pattern);
    for (int pass = 0; pass < 2; pass++) {
        bool directories = pass == 0;
        DWORD mask = directories ? run.mask | FILE_ATTRIBUTE_DIRECTORY : run.mask & ~FILE_ATTRIBUTE_DIRECTORY;
        FindLoop find(pattern);
        if (find.Found()) do {
            if (!find.Passes(mask) || find.IsDirectory() != directories)
                continue;
            level.entries++;
            run.seen++;
            if (!directories)
                level.bytes += (unsigned long long)find.data.nFileSizeHigh << 32 | find.data.nFileSizeLow;
            if (!run.quiet)
                run.report.List(find.data);
            if (run.Cancelled())
                return false;
        } while (find.Next());
        run.report.FlushListing();
    }

    if (level.entries == 0)
        run.report.Add("File %s not found\r\n", pattern);
    else if (level.bytes > 1024)
        run.report.Add("Total of %I64u files, %I64u Kbytes\r\n", level.entries, level.bytes / 1024);
    else
        run.report.Add("Total of %I64u files, %I64u bytes\r\n", level.entries, level.bytes);

    unsigned long long grandEntries = subtree.entries + level.entries;
    unsigned long long grandBytes = subtree.bytes + level.bytes;
    if (run.recurse) {
        if (grandBytes > 1024)
            run.report.Add("Grand total of %I64u files, %I64u Kbytes\r\n", grandEntries, grandBytes / 1024);
        else
            run.report.Add("Grand total of %I64u files, %I64u bytes\r\n", grandEntries, grandBytes);
    }
    run.report.Add("\r\n");
    totals->entries += grandEntries;
    totals->bytes += grandBytes;
    return true;
}

/* The free-space line for the pattern's drive, or the current one's. */
static void Dir_FreeSpace(ApiReport &report, const char *pattern)
{
    char root[4] = { 0, ':', '\\', 0 };
    if (pattern[0] != '\0' && pattern[1] == ':') {
        root[0] = pattern[0];
    } else {
        char current[MAX_PATH];
        if (GetCurrentDirectoryA(sizeof current, current) == 0 || current[1] != ':') {
            report.Add("Free space on disk unknown");
            return;
        }
        root[0] = current[0];
    }
    ULARGE_INTEGER available, total, space;
    if (!GetDiskFreeSpaceExA(root, &available, &total, &space)) {
        report.Add("Free space on disk unknown");
        return;
    }
    if (space.QuadPart >= 1024)
        report.Add("Free space on disk %I64uK", space.QuadPart / 1024);
    else
        report.Add("Free space on disk %I64u bytes", space.QuadPart);
}

KORV_COMMAND(Directory)
{
    OwnedRecord command(record);
    CommandRecord *r = command.r;
    DirRun run;
    int index = 1;
    char letter;
    while ((letter = UtilsGetFlag(r->argv, r->argc, &index, NULL)) != 0) {
        switch (letter) {
        case '?': return Api_Usage("directory/dir [-d -h -q -s] <file name> - list a directory.");
        case 'D': run.mask |= FILE_ATTRIBUTE_DIRECTORY; run.recurse = true; break;
        case 'H': run.mask |= FILE_ATTRIBUTE_HIDDEN; break;
        case 'Q': run.quiet = true; break;
        case 'S': run.mask |= FILE_ATTRIBUTE_SYSTEM; break;
        default: return Api_UnknownFlag(command, letter);
        }
    }
    char pattern[API_PATH_SIZE];
    if (index < r->argc ? !Api_Operand(command, index, pattern)
                        : !Api_PreparePath(command.word(), "*.*", pattern))
        return 1;
    if (Api_IsDirectory(pattern) && !Api_AddAllFiles(command.word(), pattern))
        return 1;
    if (!UtilsIsValidPath(pattern) || !run.report.Open("Directory", true))
        return 1;

    DirTotals totals;
    Dir_Walk(run, pattern, &totals);
    if (run.end.cancelled || run.end.tooLong > 0) {
        char summary[128];
        run.end.Summary(summary, sizeof summary, "", (long long)run.seen);
        run.report.Add("%s", summary);
    }
    Dir_FreeSpace(run.report, pattern);
    return run.report.Finish(false);
}

KORV_COMMAND(Dir)
{
    return Directory(record);
}

/* Runs one directory call on the operand as typed; 1001 after its message
 * (with the system's reason on a second line when asked).  The operand, and
 * the full path it names, must fit a path field. */
static DWORD Dir_Call(LPVOID record, const char *usage, BOOL (*call)(const char *),
                      const char *failure, bool withReason = false)
{
    OwnedRecord command(record);
    CommandRecord *r = command.r;
    DWORD exit = 0;
    int index = Api_NoSwitches(command, usage, &exit);
    if (index == 0)
        return exit;
    char full[API_PATH_SIZE];
    if (!Api_Operand(command, index, full))
        return 1;
    if (!call(r->argv[index])) {
        SystemErrorText reason;
        char text[API_PATH_SIZE + 32];
        Api_Format(text, sizeof text, failure, r->argv[index]);
        if (withReason)
            ShowMessage("%s\r\n%s", text, reason.text);
        else
            ShowMessage("%s", text);
        return 1001;
    }
    return 0;
}

/* Success only when the directory is really there afterwards: the system
 * reports success for a device name ("md nul") and creates nothing. */
static BOOL Dir_Create(const char *path)
{
    return !PathIsDeviceName(path) && CreateDirectoryA(path, NULL) && Api_IsDirectory(path);
}

static BOOL Dir_Change(const char *path)
{
    return SetCurrentDirectoryA(path);
}

/* Success only when the directory is really gone.  A folder that is not
 * empty and one that is missing fail alike here; the system's reason tells
 * them apart. */
static BOOL Dir_Remove(const char *path)
{
    return RemoveDirectoryA(path) && Api_Gone(path);
}

KORV_COMMAND(Chdir)
{
    return Dir_Call(record, "chdir/cd <directory name> - change the default directory.",
                    Dir_Change, "Cannot change to directory \"%s\"");
}

KORV_COMMAND(Mkdir)
{
    return Dir_Call(record, "mkdir/md <directory name> - create a directory.", Dir_Create,
                    "Cannot create directory \"%s\"");
}

KORV_COMMAND(Rmdir)
{
    return Dir_Call(record, "rmdir/rd <directory name> - remove a directory.", Dir_Remove,
                    "Cannot remove directory \"%s\"", true);
}

KORV_COMMAND(Cd)
{
    return Chdir(record);
}

KORV_COMMAND(Md)
{
    return Mkdir(record);
}

KORV_COMMAND(Rd)
{
    return Rmdir(record);
}
