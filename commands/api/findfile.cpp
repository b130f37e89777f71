/*
 * Findfile (ff): the entries of a whole tree whose names match a pattern,
 * listed directory by directory, the deepest first, in a display box that
 * fills while the search runs.
 */
#include <string.h>
#include "apiint.h"

// Findfile parses the flags and operand, opens the display box and its cancel box, and starts
// FindFile_Walk at the pattern. The walk recurses into the subdirectories before it lists its own
// level, which FindFile_Level does twice, for directories and then for files. One FindFileRun
// passes through all of it by reference, so the line array, the total and the cancel box are
// shared by the whole tree. A false result unwinds every level at once.
#define FINDFILE_LISTING_LINES 256

struct FindFileRun {
    HWND box = NULL;
    ApiProgress progress;
    ApiBoxWriter out{ NULL };
    ListingEntry *listing = NULL;
    int lines = 0;
    int found = 0;
    ApiWalkEnd end;
    DWORD mask = FILE_ATTRIBUTE_DIRECTORY;  /* -h and -s are kept here; nothing filters by it */

    ~FindFileRun() { if (listing) UtilsListingFree(listing); }
};

/* Sorts the collected lines into the text. */
static void FindFile_Flush(FindFileRun &run, ApiBoxText &out)
{
    // With no lines the sort would get the range 0 to -1. Its last index is inclusive.
    if (run.lines == 0)
        return;
    UtilsListingSort(run.listing, 0, run.lines - 1);
    for (int i = 0; i < run.lines; i++)
        out.text += run.listing[i];
    run.lines = 0;
}

/* The matching directories (directories true) or files of one level,
 * under one heading per level; false when cancelled. */
static bool FindFile_Level(FindFileRun &run, const char *pattern, bool directories, ApiBoxText &out)
{
    FindLoop find(pattern);
    if (find.Found()) do {
        if (find.IsDirectory() != directories)
            continue;
        if (out.text.empty()) {
            char directory[API_PATH_SIZE];
            PathDirectory(pattern, directory, sizeof directory);
            out.Add("Directory: %s\r\n", directory);
        }
        if (run.lines < FINDFILE_LISTING_LINES) {
            char line[UTILS_FILEINFO_SIZE];
            UtilsFileInfoFormat(&find.data, line, 0);
            lstrcpynA(run.listing[run.lines++], line, LISTING_ENTRY_SIZE);
        }
        run.found++;
        if (run.progress.Cancelled()) {
            run.end.cancelled = true;
            FindFile_Flush(run, out);
            return false;
        }
    } while (find.Next());
    FindFile_Flush(run, out);
    return true;
}

/* One level, its subdirectories first; a subdirectory whose pattern would
 * not fit a path field is left out (the first one reported) and the walk
 * goes on.  False when cancelled. */
static bool FindFile_Walk(FindFileRun &run, const char *pattern)
{
    if (!Api_WalkSubdirectories("FindFile", pattern, [&](const char *child) {
            if (!FindFile_Walk(run, child))
                return false;
            run.end.cancelled = run.progress.Cancelled();
            return !run.end.cancelled;
        }, &run.end))
        return false;
    ApiBoxText out(run.out);
    if (!FindFile_Level(run, pattern, true, out) || !FindFile_Level(run, pattern, false, out))
        return false;
    if (!out.text.empty())
        out.text += "\r\n";
    return true;
}

KORV_COMMAND(Findfile)
{
    OwnedRecord command(record);
    CommandRecord *r = command.r;
    FindFileRun run;
    int index = 1;
    char letter;
    while ((letter = UtilsGetFlag(r->argv, r->argc, &index, NULL)) != 0) {
        switch (letter) {
        case '?': return Api_Usage("findfile/ff [-h -s] <file name>\r\n - find a file.");
        case 'H': run.mask |= FILE_ATTRIBUTE_HIDDEN; break;
        case 'S': run.mask |= FILE_ATTRIBUTE_SYSTEM; break;
        default: return Api_UnknownFlag(command, letter);
        }
    }
    char pattern[API_PATH_SIZE];
    if (!Api_Operand(command, index, pattern))
        return 1;
    if (UtilsIsDriveName(pattern)) {
        ShowMessage("Command FINDFILE: %s is a drive name not a file name.", pattern);
        return 1;
    }
    if (!UtilsIsValidPath(pattern))
        return 1;
    if ((run.listing = UtilsListingAllocate(FINDFILE_LISTING_LINES)) == NULL)
        return 1;
    char title[KORV_LINE_SIZE + 8];
    KorvFormat(title, sizeof title, "Find %s", r->argv[index]);
    run.box = DisplayBoxModeless(NULL, title, NULL, DISPLAY_BUTTON_OK, NULL);
    if (run.box == NULL)
        return 1;
    if (!run.progress.Open(run.box, "FindFile")) {
        DestroyWindow(run.box);
        return 1;
    }
    run.out.box = run.box;
    run.progress.writer = &run.out;
    run.progress.Text("Finding\r\n%s", pattern);
    if (!strchr(pattern, '\\'))
        ReportNotQualified("FindFile", pattern);
    else
        FindFile_Walk(run, pattern);
    char found[32], summary[128];
    KorvFormat(found, sizeof found, "%i files found\r\n", run.found);
    run.end.Summary(summary, sizeof summary, found, run.found);
    run.out.Add(summary);
    UtilsListingFree(run.listing);
    run.listing = NULL;
    run.progress.Finish(run.box);
    return 0;
}

KORV_COMMAND(Ff)
{
    return Findfile(record);
}
