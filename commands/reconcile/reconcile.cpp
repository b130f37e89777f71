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
    if (!job.progress.Open(UtilsKorvexWnd(), "Reconcile")) {
        if (job.displayBox)
            DestroyWindow(job.displayBox);
        return 1;
    }
    job.progress.Text("Reconciling from\r\n%s\r\nto\r\n%s", job.source, job.destination);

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
        job.progress.Close();
        ShowMessage("Cannot create worker thread.");
        return 1;
    }
    /* The worker may be inside a call that this thread must handle, so the
     * windows are served until it has ended, a Cancel included. */
    job.progress.Watch(worker, INFINITE);
    job.progress.Show();
    CloseHandle(worker);
    /* Every report line in before the summary. */
    feed.reset();
    job.feed = NULL;
    job.progress.Close();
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
