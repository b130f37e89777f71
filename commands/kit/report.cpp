/*
 * The report sequence of the listing commands: a display buffer (and a
 * listing) collected under a cancel box, shown in a display box at the end.
 */
#include <stdarg.h>
#include "report.h"
#include "operands.h"
#include "progress.h"

// Collects a listing command's output in memory while the user can cancel, then hands it to a
// display box. Open must succeed first, since the adding methods use the buffer it allocates.
// Entry lines gather in a listing until AddListing sorts them into the buffer. Cancelled and
// Confirm both record the user's stop in stoppedByUser, which Summary reads. Finish ends the run
// and gives the buffer away, so nothing may be added after it.
ApiReport::~ApiReport()
{
    if (buf)
        DisplayBufFree(buf);
}

int ApiReport::Open(const char *reportTitle, bool withListing)
{
    title = reportTitle;
    buf = DisplayBufAllocate();
    if (buf == NULL)
        return 0;
    if (withListing && !listing.Allocate())
        return 0;
    return progress.Open(NULL, title);
}

void ApiReport::Add(const char *format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    KorvFormatV(text, sizeof text, format, args);
    va_end(args);
    DisplayBufAddText(buf, text);
}

void ApiReport::Status(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    progress.StatusV(format, args);
    va_end(args);
}

bool ApiListing::Allocate()
{
    return lines != NULL || (lines = UtilsListingAllocate(API_LISTING_LINES)) != NULL;
}

void ApiListing::List(const WIN32_FIND_DATAA &find)
{
    if (lines == NULL || count >= API_LISTING_LINES)
        return;
    char line[UTILS_FILEINFO_SIZE];
    UtilsFileInfoFormat(&find, line, 0);
    lstrcpynA(lines[count++], line, LISTING_ENTRY_SIZE);
}

void ApiListing::Sort()
{
    // The bounds are inclusive: 3 lines sort as 0 to 2.
    if (count > 1)
        UtilsListingSort(lines, 0, count - 1);
}

void ApiReport::List(const WIN32_FIND_DATAA &find)
{
    listing.List(find);
}

void ApiReport::AddListing(ApiListing &lines)
{
    // With count at 0 a full buffer costs neither the sort nor the loop.
    if (Full())
        lines.count = 0;
    lines.Sort();
    for (int i = 0; i < lines.count; i++)
        DisplayBufAddText(buf, lines.lines[i]);
    lines.count = 0;
}

void ApiReport::SkipTooLong(const char *command, const char *path)
{
    skipped.TooLong(command, path);
}

bool ApiReport::EntryPath(const char *command, const char *pattern, const char *name, char *out)
{
    if (Api_JoinEntry(pattern, name, out))
        return true;
    SkipTooLong(command, pattern);
    return false;
}

bool ApiReport::ChildPattern(const char *command, const char *pattern, const char *subdirectory,
                             char *out)
{
    if (PathChildPattern(pattern, subdirectory, out))
        return true;
    SkipTooLong(command, pattern);
    return false;
}

void ApiReport::Summary(bool finished, unsigned __int64 files, const char *countLine)
{
    // A walk that failed without the user's stop still gets countLine.
    skipped.cancelled = !finished && stoppedByUser;
    char text[1024];
    skipped.Summary(text, sizeof text, countLine, (long long)files);
    Add("%s", text);
}

bool ApiReport::Cancelled()
{
    bool cancelled = progress.Cancelled();
    // Kept apart from the result, which is true for any flag other than CANCEL_RUNNING.
    if (progress.flag == CANCEL_BY_USER)
        stoppedByUser = true;
    return cancelled;
}

int ApiReport::Confirm(const char *text)
{
    // Brings the waiting status up to date before the question holds this thread.
    progress.Show();
    int answer = UtilsConfirmBox(progress.box, title, text);
    if (answer == IDCANCEL)
        stoppedByUser = true;
    return answer;
}

DWORD ApiReport::Finish(bool quiet)
{
    progress.Close();
    if (quiet)
        return 0;
    HWND box = DisplayBoxModeless(NULL, title, NULL, DISPLAY_BUTTON_OK, NULL);
    if (box == NULL)
        return 1;
    DisplayBufSetText(box, buf, 1);
    // The box has the buffer now; NULL keeps the destructor from freeing it.
    buf = NULL;
    DisplayBoxModelessEnable(box);
    DisplayBoxWait(box);
    return 0;
}
