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
 * until the worker has ended; the worker walks the trees and reaches the
 * windows only through calls that the command's thread handles (report
 * lines, cancel box texts, the final signal).  The cancel flag is written by
 * the cancel box (Cancel) and by the worker's final signal.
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
    HWND cancelBox = NULL;
    int cancelFlag = CANCEL_RUNNING;

    /* The worker's own state. */
    char sourceRoot[256];       /* the source directory itself */
    RecListings listings{true};
    std::string pendingLines;   /* report lines not yet in the display box */
    DWORD lastFlush = 0;
    char status[REC_LINE_SIZE] = "";
    bool statusPending = false;
    DWORD lastStatus = 0;
};

DWORD WINAPI ReconcileWorker(LPVOID job);

#endif
