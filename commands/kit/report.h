/*
 * The report sequence of the listing commands: a display buffer (and a
 * listing) collected under a cancel box, shown in a display box at the end.
 */
#ifndef KIT_REPORT_H
#define KIT_REPORT_H

#include "voice.h"
#include "pathtext.h"

struct ApiReport {
    const char *title;
    DisplayBuf *buf = NULL;
    ListingEntry *listing = NULL;
    int lines = 0;
    HWND cancelBox = NULL;
    int cancelFlag = 0;
    DWORD lastYield = 0;
    char status[1024] = "";         /* the cancel box's next text */
    bool statusPending = false;
    const char *statusFormat = NULL;   /* or this format of two paths, not yet formatted */
    char statusFirst[API_PATH_SIZE], statusSecond[API_PATH_SIZE];

    ~ApiReport();
    /* Buffer, listing (when asked) and cancel box; 0 when one failed. */
    int Open(const char *reportTitle, bool withListing);
    /* Appends formatted text to the buffer (up to 1023 characters). */
    void Add(const char *format, ...) __attribute__((format(printf, 2, 3)));
    /* The cancel box's text, put in at the next look at the queue. */
    void Status(const char *format, ...) __attribute__((format(printf, 2, 3)));
    /* The same for a format of two paths (%s and %s), formatted only if
     * it is still the latest text when the box is next looked at: a walk
     * sets one per file, and few are ever shown. */
    void StatusPaths(const char *format, const char *first, const char *second);
    /* Adds the entry's one-line description while the listing has room. */
    void List(const WIN32_FIND_DATAA &find);
    /* Sorts the collected lines into the buffer and empties the listing. */
    void FlushListing();
    /* Serves the cancel box (at most every 50 ms); true when the run is
     * to stop. */
    bool Cancelled();
    void ShowStatus();
    /* Asks in the confirm box owned by the cancel box. */
    int Confirm(const char *text);
    /* Closes the cancel box and shows the buffer unless quiet; the exit code. */
    DWORD Finish(bool quiet);
};

#endif
