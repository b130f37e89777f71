/*
 * Reconcile: brings a destination tree into line with a source tree.  The
 * command's thread checks the switches and directories, opens the report
 * and the cancel box, and serves their messages while the worker walks the
 * trees; it waits for the worker before anything the worker uses goes.
 */
#include <string.h>
#include <memory>
#include "recint.h"
#include "korvfmt.h"

static const char kUsage[] =
    "reconcile [-d -e -q -r -t -u -x] <source directory> <destination directory>\r\n"
    " - update destination directory so that its contents match the source.";

/* The directory operand at index, made absolute and checked, then given
 * "\*.*"; 0 after a message.  root, when given, receives the directory. */
static int Reconcile_Directory(const OwnedRecord &command, int index, char *pattern, char *root)
{
    if (index >= command.r->argc) {
        ShowMessage("Command RECONCILE: Not enough arguments were given.");
        return 0;
    }
    if (!Api_PreparePath(command.word(), command.r->argv[index], pattern))
        return 0;
    DWORD attributes = GetFileAttributesA(pattern);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        ShowMessage("Command RECONCILE: Cannot find the directory %s.", pattern);
        return 0;
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        ShowMessage("Command RECONCILE: %s is not a directory.", pattern);
        return 0;
    }
    if (root)
        lstrcpynA(root, pattern, API_PATH_MAX + 1);
    return Api_AddAllFiles(command.word(), pattern);
}

static void Reconcile_Format(char *out, const char *format, ...) __attribute__((format(printf, 2, 3)));
static void Reconcile_Format(char *out, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    KorvFormatV(out, REC_LINE_SIZE, format, args);
    va_end(args);
}

/* Setting a window's text costs about as much as copying a small file
 * under Wine: the cancel box shows the latest status at most this often
 * (the report lines go to the display box at the kit's feed's pace). */
#define RECONCILE_STATUS_MS 50

static void Reconcile_ShowStatus(ReconcileJob &job)
{
    char status[REC_LINE_SIZE];
    EnterCriticalSection(&job.lock);
    bool statusPending = job.statusPending;
    if (statusPending)
        strcpy(status, job.status);
    job.statusPending = false;
    LeaveCriticalSection(&job.lock);
    if (statusPending)
        UtilsCancelBoxText(job.cancelBox, status);
}

/* The loop of the running command: ends when the cancel flag leaves 0,
 * then waits for the worker while still serving the windows, because the
 * worker may be inside a call that this thread must handle. */
static void Reconcile_Run(ReconcileJob &job, HANDLE worker)
{
    volatile int *flag = &job.cancelFlag;
    bool quit = false;
    int quitCode = 0;
    DWORD lastShown = GetTickCount();
    while (*flag == CANCEL_RUNNING) {
        DWORD waited = GetTickCount() - lastShown;
        DWORD timeout = waited < RECONCILE_STATUS_MS ? RECONCILE_STATUS_MS - waited : 0;
        if (MsgWaitForMultipleObjects(0, NULL, FALSE, timeout, QS_ALLINPUT) == WAIT_OBJECT_0) {
            MSG msg;
            while (*flag == CANCEL_RUNNING && PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT) {
                    /* Asked to quit: the walk stops, the request is passed on. */
                    quit = true;
                    quitCode = (int)msg.wParam;
                    *flag = CANCEL_BY_USER;
                } else if (!IsDialogMessageA(job.cancelBox, &msg)) {
                    TranslateMessage(&msg);
                    DispatchMessageA(&msg);
                }
            }
        }
        if (GetTickCount() - lastShown >= RECONCILE_STATUS_MS) {
            Reconcile_ShowStatus(job);
            lastShown = GetTickCount();
        }
    }
    Api_WaitServing(worker, INFINITE);
    Reconcile_ShowStatus(job);
    if (quit)
        PostQuitMessage(quitCode);
}

KORV_COMMAND(Reconcile)
{
    OwnedRecord command(record);
    CommandRecord *r = command.r;
    ReconcileJob job;
    int index = 1;
    char letter;
    while ((letter = UtilsGetFlag(r->argv, r->argc, &index, NULL)) != 0) {
        switch (letter) {
        case '?':
            ShowMessage("%s", kUsage);
            return 0;
        case 'A':
            DialogBoxParamA(recInstance, "AboutBox32", GetFocus(), AboutProc, 0);
            return 0;
        case 'U': job.update = 1; break;
        case 'X': job.create = 1; break;
        case 'D': job.remove = 1; break;
        case 'T': job.timestamp = 1; break;
        case 'Q': job.quiet = 1; break;
        case 'R': job.reportOnly = 1; break;
        case 'E': job.stopOnError = 0; break;
        case 'F': job.tolerance = 0; break;
        default:
            Rec_UnknownFlag(letter);
            return 1;
        }
    }
    if (job.quiet && job.reportOnly) {
        ShowMessage("Command RECONCILE: The -q and -r flags are mutually exclusive.");
        return 1;
    }
    if (!job.update && !job.create && !job.remove && !job.timestamp) {
        ShowMessage("Command RECONCILE: No action was requested.");
        return 1;
    }
    char destinationRoot[API_PATH_SIZE];
    if (!Reconcile_Directory(command, index, job.source, job.sourceRoot) ||
        !Reconcile_Directory(command, index + 1, job.destination, destinationRoot))
        return 1;
    /* Asked once here; the delete pass then asks of each folder it meets. */
    job.sourceInDestination = Api_InsideTree(job.sourceRoot, destinationRoot);
    /* Listings are kept for the passes after the first. */
    job.listings = RecListings(job.update + job.create + job.remove + job.timestamp > 1);

    char text[REC_LINE_SIZE];
    if (!job.quiet) {
        job.displayBox = DisplayBoxModeless(NULL, "Reconcile", NULL, DISPLAY_BUTTON_OK, NULL);
        if (job.displayBox == NULL)
            return 1;
        Reconcile_Format(text, "Reconcile from\r\n%s\r\nto\r\n%s\r\n\r\n", job.source, job.destination);
        DisplayBoxAddText(job.displayBox, text);
    }
    job.cancelFlag = CANCEL_RUNNING;
    job.cancelBox = UtilsCancelBox(UtilsKorvexWnd(), "Reconcile", "", &job.cancelFlag);
    if (job.cancelBox == NULL) {
        if (job.displayBox)
            DestroyWindow(job.displayBox);
        return 1;
    }
    Reconcile_Format(text, "Reconciling from\r\n%s\r\nto\r\n%s", job.source, job.destination);
    UtilsCancelBoxText(job.cancelBox, text);

    std::unique_ptr<ApiBoxFeed> feed;
    if (!job.quiet) {
        feed.reset(new ApiBoxFeed(job.displayBox));
        job.feed = feed.get();
    }
    DWORD workerId;
    HANDLE worker = UtilsCreateThread(NULL, 0, ReconcileWorker, &job, 0, &workerId);
    if (worker == NULL) {
        feed.reset();
        if (job.displayBox)
            DestroyWindow(job.displayBox);
        UtilsCancelBoxDestroy(job.cancelBox);
        ShowMessage("Cannot create worker thread.");
        return 1;
    }
    Reconcile_Run(job, worker);
    CloseHandle(worker);
    /* Every report line in before the summary. */
    feed.reset();
    job.feed = NULL;
    UtilsCancelBoxDestroy(job.cancelBox);
    if (!job.quiet) {
        /* A report says what would have been done and that nothing was. */
        if (job.reportOnly)
            Reconcile_Format(text, "\r\n%i files would be updated\r\n%i files would be created\r\n"
                             "%i files would be deleted\r\n%i files would be timestamped\r\n"
                             "This was a report only: nothing was changed.\r\n", (int)job.updated,
                             (int)job.created, (int)job.deleted, (int)job.timestamped);
        else
            Reconcile_Format(text, "\r\n%i files updated\r\n%i files created\r\n%i files deleted\r\n"
                             "%i files timestamped\r\n", (int)job.updated, (int)job.created,
                             (int)job.deleted, (int)job.timestamped);
        DisplayBoxAddText(job.displayBox, text);
        DisplayBoxModelessEnable(job.displayBox);
        DisplayBoxWait(job.displayBox);
    }
    return 0;
}
