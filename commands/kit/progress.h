/*
 * What a command that works under a cancel box shares: the box and its
 * status, text batched into a display box (from the command's thread or
 * from a worker), the one wait that serves the thread's windows while a
 * worker runs, and the listing of matching lines that findtext and grep
 * show.  How often each touches a window is in pace.h.
 */
#ifndef KIT_PROGRESS_H
#define KIT_PROGRESS_H

#include <string>
#include <vector>
#include "voice.h"
#include "pathtext.h"
#include "pace.h"

struct ApiBoxWriter;

/* The cancel box of a command that works (the walk itself, or a worker
 * that it serves): looked at no more often than every PROGRESS_LOOK_MS.
 * Its text is the latest status at each look; the box writer, when given,
 * has its text put in the box at the looks when its time has come.  The
 * status may be set from a worker (it is handed over under a lock); the
 * box itself belongs to the thread that opened it. */
struct ApiProgress {
    HWND box = NULL;
    int flag = CANCEL_RUNNING;      /* written by the box, read by a worker too */
    DWORD lastLook = 0;
    ApiBoxWriter *writer = NULL;

    ApiProgress() { InitializeCriticalSection(&lock); }
    ~ApiProgress();
    ApiProgress(const ApiProgress &) = delete;
    ApiProgress &operator=(const ApiProgress &) = delete;
    /* 0 after the utility library's message. */
    int Open(HWND owner, const char *title, const char *text = "");
    /* The box's text, at once. */
    void Text(const char *format, ...) __attribute__((format(printf, 2, 3)));
    /* The box's text, put in at the next look (a walk sets one per file,
     * and only the latest is ever shown). */
    void Status(const char *format, ...) __attribute__((format(printf, 2, 3)));
    void StatusV(const char *format, va_list args);
    /* The same for a format of two paths (%s and %s), formatted only if
     * it is still the latest text when the box is next looked at. */
    void StatusPaths(const char *format, const char *first, const char *second);
    /* The files done so far, shown above the status: "N of M files done"
     * when the total is known (not 0), else "N files done". */
    void Count(unsigned __int64 done, unsigned __int64 total);
    /* The latest status into the box now, when one is waiting. */
    void Show();
    /* True when no status is waiting to be shown: a worker whose status
     * costs something to make need make the next one only then. */
    bool StatusShown();
    /* Serves the box's messages; true when the user has cancelled. */
    bool Cancelled();
    /* Serves this thread's windows while a worker works, for up to
     * timeout milliseconds (INFINITE: until it ends): the box's keys and
     * the display boxes' are served, the latest status shown at each
     * look.  A WM_QUIT met there stops the work as Cancel would (the flag)
     * and is posted again when the wait ends.  True once the worker's
     * handle is signalled. */
    bool Watch(HANDLE worker, DWORD timeout);
    /* Closes the box (the thread that opened it only). */
    void Close();
    /* The end of a command whose display box filled as it went: the
     * writer's text in, the box enabled, this box closed, and the thread
     * in the box's loop until the user closes it. */
    void Finish(HWND displayBox);

private:
    CRITICAL_SECTION lock;          /* over the status below */
    char status[1024] = "";
    bool statusPending = false;
    const char *statusFormat = NULL;    /* or this format of two paths, not yet formatted */
    char statusFirst[API_PATH_SIZE], statusSecond[API_PATH_SIZE];
    bool counted = false;           /* the status begins with the files done */
    unsigned __int64 filesDone = 0, filesTotal = 0;
};

/* Text for a display box, put in at most every 50 ms or 64 KiB (or the
 * batch given), whichever comes first: each addition costs the box a
 * layout, so many small ones cost many times one large one.  The text
 * goes in in the order it was given; near the box's limit each piece goes
 * in as it would have alone (whole, else line by line as long as the box
 * takes them). */
struct ApiBoxWriter {
    HWND box;
    std::string text;               /* not yet in the box */
    std::vector<size_t> ends;       /* where each piece of it ends */
    DWORD lastFlush;
    size_t batch;                   /* bytes that go in at once */
    explicit ApiBoxWriter(HWND displayBox, size_t batchBytes = BOX_BATCH_BYTES)
        : box(displayBox), lastFlush(GetTickCount()), batch(batchBytes) {}
    ~ApiBoxWriter() { Flush(); }
    ApiBoxWriter(const ApiBoxWriter &) = delete;
    ApiBoxWriter &operator=(const ApiBoxWriter &) = delete;
    /* One piece; the pending text goes in when its size or time has come. */
    void Add(const std::string &piece);
    /* True when text is waiting and its time has come. */
    bool Due() const;
    /* Everything waiting into the box now. */
    void Flush();
};

/* Text that a worker thread produces for a display box: the worker hands
 * it over under a lock, and the box's own thread puts it in at the box
 * writer's pace, from a timer of the box, while that thread serves the
 * box's loop (DisplayBoxWait, which passes WM_QUIT on).  The worker never
 * touches the box: an addition from another thread costs several
 * cross-thread messages under Wine.  Made and destroyed on the box's
 * thread; the worker must have stopped adding before it is destroyed.
 * Made without a box, it holds what the worker hands over until Start
 * names the box (a worker may begin while the box is being made). */
struct ApiBoxFeed {
    ApiBoxWriter writer;
    CRITICAL_SECTION lock;
    std::string handed;             /* from the worker, not yet taken */
    std::vector<size_t> handedEnds; /* where each piece of it ends */
    explicit ApiBoxFeed(HWND displayBox = NULL);
    ~ApiBoxFeed();
    ApiBoxFeed(const ApiBoxFeed &) = delete;
    ApiBoxFeed &operator=(const ApiBoxFeed &) = delete;
    /* The box, for a feed made without one; its timer starts. */
    void Start(HWND displayBox);
    /* From the worker: one piece of text for the box, in order (near the
     * box's limit each piece goes in as it would have alone). */
    void Add(const std::string &text);
    /* On the box's thread: what was handed over into the box. */
    void Take();
};

/* Waits until the worker's handle is signalled or timeout milliseconds
 * have passed, serving the calling thread's windows meanwhile (a display
 * box's keys included).  A WM_QUIT met there is posted again when the wait
 * ends, so that the thread's own loop still ends.  True when the handle
 * was signalled; false on the time-out or when the wait failed. */
bool Api_WaitServing(HANDLE worker, DWORD timeout);

/* Text gathered in one piece (the lines of one file or one pair), then
 * handed to a box writer or a worker's feed, or added to the box at once
 * when made for the box itself. */
struct ApiBoxText {
    HWND box;
    ApiBoxWriter *writer;
    ApiBoxFeed *feed = NULL;
    std::string text;
    explicit ApiBoxText(HWND displayBox) : box(displayBox), writer(NULL) {}
    explicit ApiBoxText(ApiBoxWriter &boxWriter) : box(boxWriter.box), writer(&boxWriter) {}
    explicit ApiBoxText(ApiBoxFeed &boxFeed) : box(NULL), writer(NULL), feed(&boxFeed) {}
    ~ApiBoxText() { Flush(); }
    ApiBoxText(const ApiBoxText &) = delete;
    ApiBoxText &operator=(const ApiBoxText &) = delete;
    /* Formatted text of up to 1023 characters. */
    void Add(const char *format, ...) __attribute__((format(printf, 2, 3)));
    /* To the feed or the writer, or into the box; when the box cannot
     * take it all, line by line as long as it takes them. */
    void Flush();
};

/* The matching lines of one file as findtext and grep list them: the path
 * before the first, each as "Line %i: " and its first 128 characters, the
 * stopping line after the 64th, and an empty line after the last. */
struct ApiMatchList {
    ApiBoxText out;
    const char *path;
    int count = 0;
    ApiMatchList(HWND box, const char *file) : out(box), path(file) {}
    ApiMatchList(ApiBoxWriter &writer, const char *file) : out(writer), path(file) {}
    ApiMatchList(ApiBoxFeed &feed, const char *file) : out(feed), path(file) {}
    ~ApiMatchList() { if (count > 0) out.Add("\r\n"); }
    /* Lists one line; false when the file is to be read no further. */
    bool Add(unsigned number, const char *text, size_t length);
};

/* How a walk that did not run through says so: a path too long for a path
 * field is reported once and left out, the walk goes on with the rest, and
 * the summary names what was left out or that the user cancelled, so that
 * no count reads as complete when it is not. */
struct ApiWalkEnd {
    int tooLong = 0;
    bool cancelled = false;

    /* Counts a path that would not fit; the first one is reported. */
    void TooLong(const char *command, const char *path);
    /* The same for an entry of a directory whose joined path would not fit. */
    void TooLong(const char *command, const char *directory, const char *name);
    /* The summary: the complete count line (CR LF ended) when the walk ran
     * through, else "Cancelled after %I64i files"; then the paths left out. */
    void Summary(char *out, size_t size, const char *complete, long long files) const;
};

#endif
