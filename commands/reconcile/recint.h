/*
 * What the reconcile library's files share: the run record that the
 * command's thread and the worker both use, and the library's messages.
 * The conventions (operand preparation, directory loops, the record's
 * ownership) are the kit's.
 */
#ifndef RECINT_H
#define RECINT_H

#include <string>
#include "kit.h"
#include "reclisting.h"
#include "rectime.h"

#define REC_LINE_SIZE 576       /* a report or status line */

extern HINSTANCE recInstance;

/* "Command RECONCILE: Unknown flag %c." */
void Rec_UnknownFlag(char letter);

/*
 * One run.  The command's thread owns the windows and serves their messages
 * (the kit's wait) until the worker has ended; the worker walks the trees
 * and leaves its report lines and status for the command's thread to show;
 * it reaches the windows itself only for a large copy's progress and the
 * final signal.  The cancel flag is written by the cancel box (Cancel) and
 * by the worker's final signal.
 */
struct ReconcileJob {
    char source[256];           /* "<absolute directory>\*.*" */
    char destination[256];
    int update = 0, create = 0, remove = 0, timestamp = 0;
    int quiet = 0;
    int reportOnly = 0;
    int stopOnError = 1;        /* 0 after -e */
    int tolerance = 1;          /* 0 after -f */
    LONG updated = 0, created = 0, deleted = 0, timestamped = 0;
    HWND displayBox = NULL;
    ApiProgress progress;       /* the cancel box, its flag and the latest status */

    /* The worker's own state. */
    char sourceRoot[256];       /* the source directory itself */
    bool sourceInDestination = false;   /* the source lies in the destination's tree */
    RecListings listings{true};

    /* The report lines that the worker has to show, which the command's
     * thread puts into the box through the kit's feed (null when quiet);
     * the worker's status goes to the progress in the same way. */
    ApiBoxFeed *feed = NULL;

    ReconcileJob() = default;
    ReconcileJob(const ReconcileJob &) = delete;
    ReconcileJob &operator=(const ReconcileJob &) = delete;
};

DWORD WINAPI ReconcileWorker(LPVOID job);

#endif
