/*
 * Grep: lists the lines that match a regular expression in one file, the
 * files matching a wild card or the files of a directory, and with -d in
 * those of every subdirectory too (each directory's subdirectories before
 * its own files).  The search runs on a thread of its own from before the
 * windows are made (making them takes about as long as reading 200 MB);
 * the command's thread makes them and serves them, and the listing comes
 * into the display box through a feed at the box writer's pace.  The
 * cancel box stops the search after the file or subdirectory in progress.
 */
#include <memory>
#include <string.h>
#include "grepint.h"
#include "grepscan.h"

#define GREP_TEXT_MAX 255       /* characters the pattern field holds */

struct GrepRun : ApiFileWalk {
    HWND box = NULL;
    ApiProgress progress;
    /* The listing, handed over by the searching thread. */
    std::unique_ptr<ApiBoxFeed> feed{ new ApiBoxFeed };
    GrepRelay relay;
    const char *target = NULL;  /* the file name walked */
    bool ignoreCase = false;
    int files = 0;
    RegexProgram *program = NULL;
    GrepScan scan;
    bool scanReady = false;
    unsigned char fold[256];

    GrepRun() : ApiFileWalk("grep") {}
    ~GrepRun() override
    {
        if (scanReady)
            GrepScanFree(&scan);
        RegexFree(program);
    }
    bool File(const char *path) override;
    /* The cancel box's flag, set on the command's thread. */
    bool Stopped() override { return __atomic_load_n(&progress.flag, __ATOMIC_ACQUIRE) != CANCEL_RUNNING; }
};

/* A line of a code page with characters of two bytes is lowered whole. */
static void Grep_LowerLine(char *text)
{
    CharLowerA(text);
}

/* Counted also when it cannot be opened; the walk always goes on.  A
 * device is refused (reading one can block for ever) and not counted. */
bool GrepRun::File(const char *path)
{
    if (!Api_CheckNotDevice("grep", path))
        return true;
    files++;
    ApiFile file(path);
    if (!file.Opened()) {
        ShowMessage("Command grep: Cannopt open file %s", path);
        return true;
    }
    ApiMatchList list(*feed, path);
    unsigned number;
    const char *line;
    GrepScanStart(&scan, ApiFile::Read, &file);
    while (GrepScanNext(&scan, &number, &line) > 0)
        if (!list.Add(number, line, strlen(line)))
            break;
    return true;
}

/* The matcher's reason for refusing the pattern being compiled on this
 * thread (commands run side by side, each on a thread of its own). */
static thread_local char grepCompileError[KORV_MESSAGE_SIZE];

static void Grep_CompileError(const char *message)
{
    lstrcpynA(grepCompileError, message, sizeof grepCompileError);
}

/* The pattern as the search uses it (lowered under -i) and its program;
 * false after the message. */
static bool Grep_Compile(GrepRun &run, const char *typed, char *pattern)
{
    if (strlen(typed) > GREP_TEXT_MAX) {
        ShowMessage("Command grep: The text to find is longer than %i characters.", GREP_TEXT_MAX);
        return false;
    }
    strcpy(pattern, typed);
    if (run.ignoreCase)
        CharLowerA(pattern);
    grepCompileError[0] = '\0';
    run.program = RegexCompile(pattern, Grep_CompileError);
    if (run.program == NULL) {
        /* The matcher's reason and the pattern in one box, not two. */
        ShowMessage("Regular expression error: %s\r\nError compiling the regular expression \"%s\"",
                    grepCompileError, pattern);
        return false;
    }
    const unsigned char *fold = NULL;
    GrepLowerFn lowerLine = NULL;
    if (run.ignoreCase) {
        CPINFO info;
        if (GetCPInfo(CP_ACP, &info) && info.MaxCharSize > 1)
            lowerLine = Grep_LowerLine;
        Api_LowerCaseMap(run.fold);
        fold = run.fold;
    }
    run.scanReady = GrepScanInit(&run.scan, run.program, fold, lowerLine, RegexError);
    if (!run.scanReady)
        ShowMessage("Command grep: Not enough memory to read the files.");
    return run.scanReady;
}

/* The file name operand made absolute, "\*" added to a directory; false
 * after a message.  A drive letter without a backslash after it is left
 * as typed (the walk then refuses it). */
static bool Grep_FileName(const char *typed, char *name)
{
    char work[2 * KORV_LINE_SIZE];
    if (strlen(typed) > API_PATH_MAX) {
        ReportPathTooLong("grep", typed);
        return false;
    }
    strcpy(work, typed);
    UtilsStripTrailingSlash(work);
    if (!UtilsAddCurPath(work) || !PathJoin(name, work, NULL)) {
        ReportPathTooLong("grep", typed);
        return false;
    }
    if (Api_IsDirectory(name) && !PathJoin(name, work, "*")) {
        ReportPathTooLong("grep", typed);
        return false;
    }
    return UtilsIsValidPath(name) != 0;
}

static DWORD WINAPI Grep_Search(LPVOID parameter)
{
    GrepRun *run = (GrepRun *)parameter;
    run->relay.Use();
    run->Walk(run->target);
    return 0;
}

/* Waits for the search, serving the windows (and its messages) meanwhile;
 * without the windows it is stopped first. */
static void Grep_EndSearch(GrepRun &run, HANDLE search, bool windowsUp)
{
    if (!windowsUp)
        __atomic_store_n(&run.progress.flag, CANCEL_STOPPED, __ATOMIC_RELEASE);
    run.relay.Ready(windowsUp);
    run.progress.Watch(search, INFINITE);
    CloseHandle(search);
}

KORV_COMMAND(Grep)
{
    OwnedRecord command(record);
    CommandRecord *r = command.r;
    GrepRun run;
    int index = 1;
    char letter;
    while ((letter = UtilsGetFlag(r->argv, r->argc, &index, NULL)) != 0) {
        switch (letter) {
        case '?':
            ShowMessage("%s", GREP_USAGE);
            return 0;
        case 'D': run.recurse = true; break;
        case 'H': run.mask |= FILE_ATTRIBUTE_HIDDEN; break;
        case 'I': run.ignoreCase = true; break;
        case 'S': run.mask |= FILE_ATTRIBUTE_SYSTEM; break;
        default:
            ShowMessage("Command grep: Unknown flag %c.", letter);
            return 1;
        }
    }
    if (r->argc - index < 2) {
        ReportTooFewArgs(command.word());
        return 1;
    }
    char pattern[GREP_TEXT_MAX + 1], name[API_PATH_SIZE];
    if (!Grep_Compile(run, r->argv[index], pattern) || !Grep_FileName(r->argv[index + 1], name) ||
        !Api_CheckNotDevice("grep", name))
        return 1;

    if (!run.relay.Open()) {
        ShowMessage("Command grep: Not enough memory to start the search.");
        return 1;
    }
    /* The heading is the feed's first piece, so that it goes into the
     * empty box in one addition with the first of the listing (the box's
     * quick fill of an empty control, which a heading alone would take). */
    ApiBoxText(*run.feed).Add("Find text\r\n\"%s\"\r\nin file\r\n%s\r\n\r\n", pattern, name);
    run.target = name;
    HANDLE search = UtilsCreateThread(NULL, 0, Grep_Search, &run, 0, NULL);
    if (search == NULL) {
        ShowMessage("Command grep: Not enough memory to start the search.");
        return 1;
    }
    run.box = DisplayBoxModeless(NULL, "grep", NULL, DISPLAY_BUTTON_OK, NULL);
    if (run.box == NULL) {
        Grep_EndSearch(run, search, false);
        return 1;
    }
    run.feed->Start(run.box);
    if (!run.progress.Open(run.box, "grep")) {
        Grep_EndSearch(run, search, false);
        run.feed.reset();
        DestroyWindow(run.box);
        return 1;
    }
    run.progress.Text("Finding\r\n%s\r\n%s", pattern, name);
    Grep_EndSearch(run, search, true);
    /* The count in the same addition as the last of the listing. */
    ApiBoxText(*run.feed).Add("%i files searched\r\n", run.files);
    run.feed.reset();
    run.progress.Finish(run.box);
    return 0;
}
