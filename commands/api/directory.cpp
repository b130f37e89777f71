/*
 * Directory (dir): the entries matching a pattern, optionally through the
 * matching subdirectories, with counts, byte totals and the free space.
 * Chdir, Mkdir and Rmdir (cd, md, rd): one system call on the operand.
 */
#include <string.h>
#include <string>
#include <vector>
#include "apiint.h"

struct DirRun {
    ApiReport report;
    DWORD mask = 0;
    bool recurse = false;
    bool quiet = false;
    unsigned long long seen = 0;    /* entries counted so far, for a cancelled run */
    bool Cancelled() { return report.Cancelled(); }
};

/* A disk or a tree can hold more than 4 GiB and more than 2^32 entries. */
struct DirTotals {
    unsigned long long entries = 0;
    unsigned long long bytes = 0;
};

/* One level read once: the subdirectories to descend (with -d), and the
 * counts, bytes and listing lines of its directories and of its files.
 * Listing a directory costs more than anything done with its entries under
 * Wine (FindNextFile 10.5 to 11 us an entry), so the three passes of the
 * listing are taken from one. */
struct DirLevel {
    std::vector<std::string> subdirectories;
    DirTotals totals;
    ApiListing directories, files;
};

/* Reads the level; false when the walk was cancelled or a listing could
 * not be had. */
static bool Dir_Read(DirRun &run, const char *pattern, DirLevel &level)
{
    if (!run.quiet && (!level.directories.Allocate() || !level.files.Allocate())) {
        ShowMessage("Cannot allocate buffer for DIRECTORY operation.  Available memory may be low.");
        return false;
    }
    DWORD directoryMask = run.mask | FILE_ATTRIBUTE_DIRECTORY, fileMask = run.mask & ~FILE_ATTRIBUTE_DIRECTORY;
    FindLoop find(pattern);
    if (find.Found()) do {
        bool directory = find.IsDirectory();
        if (run.recurse && directory && !find.IsDots() && find.Passes(run.mask))
            level.subdirectories.push_back(find.data.cFileName);
        if (!find.Passes(directory ? directoryMask : fileMask))
            continue;
        level.totals.entries++;
        run.seen++;
        if (!directory)
            level.totals.bytes += (unsigned long long)find.data.nFileSizeHigh << 32 | find.data.nFileSizeLow;
        if (!run.quiet && !run.report.Full())
            (directory ? level.directories : level.files).List(find.data);
        if (run.Cancelled())
            return false;
    } while (find.Next());
    return true;
}

/* Appends one level (subtrees first) and adds its grand totals to *totals;
 * false when the walk was cancelled, or ended because the report holds its
 * limit: from then on nothing of the walk (lines, totals, the summary) can
 * be shown, so the rest of a large tree is not listed for nothing (dir -d
 * over 50,000 files fills the box within its first 4,000).  A
 * subdirectory whose pattern would not fit a path field is left out (the
 * first one reported). */
static bool Dir_Walk(DirRun &run, const char *pattern, DirTotals *totals)
{
    if (run.report.Full())
        return false;
    DirTotals subtree;
    DirLevel read;
    run.report.Status("Directory of\r\n%s", pattern);
    if (!Dir_Read(run, pattern, read))
        return false;

    char directory[API_PATH_SIZE];
    PathDirectory(pattern, directory, sizeof directory);
    for (const std::string &name : read.subdirectories) {
        char entry[API_PATH_SIZE], child[API_PATH_SIZE];
        if (!PathJoin(entry, directory, name.c_str()) || !PathJoin(child, entry, "*.*"))
            run.report.skipped.TooLong("Directory", directory, name.c_str());
        else if (!Dir_Walk(run, child, &subtree))
            return false;
        if (run.Cancelled())
            return false;
    }

    const DirTotals &level = read.totals;
    run.report.Add("Directory of %s\r\n", pattern);
    run.report.AddListing(read.directories);
    run.report.AddListing(read.files);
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
    if (!UtilsIsValidPath(pattern) || !run.report.Open("Directory", false))
        return 1;

    DirTotals totals;
    bool finished = Dir_Walk(run, pattern, &totals);
    run.report.Summary(finished, run.seen, "");
    Dir_FreeSpace(run.report, pattern);
    return run.report.Finish(false);
}

KORV_COMMAND(Dir)
{
    // The record is passed on as it came; Directory alone wraps it in an OwnedRecord.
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
        UtilsStripTrailingCRLF(reason.text);
        char text[API_PATH_SIZE + 32];
        KorvFormat(text, sizeof text, failure, r->argv[index]);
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
    // The order matters: a device name is turned away before the system is asked to create
    // anything, and the directory is looked for only after a reported success.
    return !PathIsDeviceName(path) && CreateDirectoryA(path, NULL) && Api_IsDirectory(path);
}

static BOOL Dir_Change(const char *path)
{
    // Wrapped because Dir_Call takes a plain function pointer, while the system function has the
    // WINAPI calling convention.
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
