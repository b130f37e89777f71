/*
 * The report sequence of the listing commands: a display buffer (and a
 * listing) collected under a cancel box, shown in a display box at the end.
 */
#ifndef KIT_REPORT_H
#define KIT_REPORT_H

#include "voice.h"
#include "pathtext.h"
#include "progress.h"

#define API_LISTING_LINES 256

/* The one-line descriptions (UtilsFileInfoFormat) of up to 256 entries of
 * one directory group, sorted when they are taken. */
struct ApiListing {
    ListingEntry *lines = NULL;
    int count = 0;
    ApiListing() {}
    ~ApiListing() { if (lines) UtilsListingFree(lines); }
    ApiListing(const ApiListing &) = delete;
    ApiListing &operator=(const ApiListing &) = delete;
    /* The block of lines; false when it cannot be had. */
    bool Allocate();
    /* Adds the entry's line while the listing has room. */
    void List(const WIN32_FIND_DATAA &find);
    /* Sorts the lines; the caller takes lines[0] to lines[count - 1] and
     * then sets count to 0. */
    void Sort();
};

struct ApiReport {
    const char *title;
    DisplayBuf *buf = NULL;
    ApiListing listing;
    ApiProgress progress;           /* the cancel box and its status */
    bool stoppedByUser = false;     /* Cancel in the cancel box or in a question */
    ApiWalkEnd skipped;             /* paths left out because they did not fit */

    ~ApiReport();
    /* Buffer, listing (when asked) and cancel box; 0 when one failed. */
    int Open(const char *reportTitle, bool withListing);
    /* Appends formatted text to the buffer (up to 1023 characters). */
    void Add(const char *format, ...) __attribute__((format(printf, 2, 3)));
    /* The cancel box's text, put in at the next look at the queue
     * (ApiProgress::Status). */
    void Status(const char *format, ...) __attribute__((format(printf, 2, 3)));
    /* ApiProgress::StatusPaths: a walk sets one per file, and few are
     * ever shown. */
    void StatusPaths(const char *format, const char *first, const char *second)
    {
        progress.StatusPaths(format, first, second);
    }
    /* ApiProgress::Count. */
    void Progress(unsigned __int64 done, unsigned __int64 total) { progress.Count(done, total); }
    /* Adds the entry's one-line description while the listing has room. */
    void List(const WIN32_FIND_DATAA &find);
    /* True once the buffer holds its limit and its notice: it takes
     * nothing more, so nothing more need be made for it. */
    bool Full() const { return buf->length >= DISPLAY_TEXT_LIMIT; }
    /* Sorts the collected lines into the buffer and empties the listing. */
    void FlushListing() { AddListing(listing); }
    /* The same for a listing of the command's own. */
    void AddListing(ApiListing &lines);
    /* Serves the cancel box (at most every 50 ms); true when the run is
     * to stop. */
    bool Cancelled();
    void ShowStatus() { progress.Show(); }
    /* Asks in the confirm box owned by the cancel box. */
    int Confirm(const char *text);
    /* A path that did not fit a path field, skipped: the first of the run
     * is shown (ReportPathTooLong), each is counted for the summary. */
    void SkipTooLong(const char *command, const char *path);
    /* Api_EntryPath and PathChildPattern for a walk that goes on: false
     * after SkipTooLong when the path does not fit. */
    bool EntryPath(const char *command, const char *pattern, const char *name, char *out);
    bool ChildPattern(const char *command, const char *pattern, const char *subdirectory,
                      char *out);
    /* The end of a walk's report: "Cancelled after N files" when the user
     * ended the walk, so that no count reads as complete, else countLine
     * (may be empty; a failure that ended the walk has had its message);
     * then how many paths were too long and were skipped. */
    void Summary(bool finished, unsigned __int64 files, const char *countLine);
    /* Closes the cancel box and shows the buffer unless quiet; the exit code. */
    DWORD Finish(bool quiet);
};

#endif
