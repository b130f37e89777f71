/*
 * Findtext (ft): the lines of the matching files that hold a text (at most
 * 64 a file, cut at 128 characters), or with -b the offset of its first
 * occurrence in each file, in a display box that fills while the search
 * runs.
 */
#include <string.h>
#include "apiint.h"
#include "textscan.h"

#define FINDTEXT_TEXT_MAX 255
#define FINDTEXT_LINE_LIMIT 16383       /* characters of a line, its line end included */
/* Blocks much larger than a line: reading them costs a fraction of what
 * reading line by line through the run-time's streams does under Wine. */
#define FINDTEXT_BLOCK (256 * 1024)

struct FindTextRun : ApiFileWalk {
    HWND box = NULL;
    ApiProgress progress;
    ApiBoxWriter out{ NULL };
    /* One block for the whole run: a block this large comes from fresh
     * pages of the system each time it is allocated. */
    ApiBuffer block{ FINDTEXT_BLOCK };
    bool binary = false;
    int searched = 0;
    char text[FINDTEXT_TEXT_MAX + 1] = "";
    char lowerText[FINDTEXT_TEXT_MAX + 1] = "";
    unsigned char lower[256];
    TextNeedle needle = { text, 0, NULL };      /* for -b */
    TextFilter filter;                          /* for lines: the needle as a literal */

    FindTextRun() : ApiFileWalk("FindText") {}
    bool File(const char *path) override;
    bool Stopped() override { return progress.Cancelled(); }
    void SearchLines(ApiFile &file, const char *path, char *buffer);
    void SearchBytes(ApiFile &file, const char *path, char *buffer);
};

/* The file read as a text stream: a Ctrl-Z ends it. */
void FindTextRun::SearchLines(ApiFile &file, const char *path, char *buffer)
{
    TextLines lines;
    TextLines_Init(&lines, ApiFile::Read, &file, buffer, FINDTEXT_BLOCK, FINDTEXT_LINE_LIMIT);
    lines.ctrlZEnds = 1;
    ApiMatchList list(out, path);
    const char *piece;
    size_t length;
    while (TextLines_NextMatch(&lines, &filter, &piece, &length) > 0)
        if (!list.Add(lines.number, piece, length))
            break;
}

void FindTextRun::SearchBytes(ApiFile &file, const char *path, char *buffer)
{
    int64_t offset = TextStreamFind(ApiFile::Read, &file, buffer, FINDTEXT_BLOCK, &needle);
    if (offset >= 0)
        ApiBoxText(out).Add("Offset %8I64i,%08I64x in %s\r\n", offset, offset, path);
}

bool FindTextRun::File(const char *path)
{
    searched++;
    char folder[API_PATH_SIZE];
    PathDirectory(path, folder, sizeof folder);
    progress.Status("Finding\r\n%s\r\n%s\r\n%i files searched", text, folder, searched);
    if (!Api_CheckNotDevice("FindText", path))
        return true;
    ApiFile file(path);
    if (!file.Opened()) {
        ReportFileNotFound("FindText", path);
        return true;
    }
    if (binary)
        SearchBytes(file, path, block.data);
    else
        SearchLines(file, path, block.data);
    return true;
}

KORV_COMMAND(Findtext)
{
    OwnedRecord command(record);
    CommandRecord *r = command.r;
    FindTextRun run;
    bool ignoreCase = false;
    int index = 1;
    char letter;
    while ((letter = UtilsGetFlag(r->argv, r->argc, &index, NULL)) != 0) {
        switch (letter) {
        case '?':
            return Api_Usage("findtext/ft [-b -d -h -i -s] <text> <file name>\r\n"
                             " - search for text in a file.");
        case 'B': run.binary = true; break;
        case 'D': run.recurse = true; break;
        case 'H': run.mask |= FILE_ATTRIBUTE_HIDDEN; break;
        case 'I': ignoreCase = true; break;
        case 'S': run.mask |= FILE_ATTRIBUTE_SYSTEM; break;
        default: return Api_UnknownFlag(command, letter);
        }
    }
    if (r->argc - index < 2) {
        ReportTooFewArgs(command.word());
        return 1;
    }
    /* A text cut to its field would find something else; an empty text
     * has no first byte to look for in a file's bytes. */
    const char *typed = r->argv[index];
    if (strlen(typed) > FINDTEXT_TEXT_MAX) {
        ShowMessage("Command FINDTEXT: The search text is longer than %i characters.", FINDTEXT_TEXT_MAX);
        return 1;
    }
    if (run.binary && typed[0] == '\0') {
        ShowMessage("Command FINDTEXT: An empty text cannot be searched for with -b.");
        return 1;
    }
    strcpy(run.text, typed);
    run.needle.length = strlen(typed);
    if (ignoreCase) {
        strcpy(run.lowerText, typed);
        CharLowerA(run.lowerText);
        Api_LowerCaseMap(run.lower);
        run.needle.text = run.lowerText;
        run.needle.lower = run.lower;
    }
    TextFilter_Init(&run.filter, run.needle.lower);
    TextFilter_AddLiteral(&run.filter, run.needle.text, run.needle.length);
    char pattern[API_PATH_SIZE];
    if (!Api_PreparePattern(command, index + 1, pattern) || !Api_CheckNotDevice(command.word(), pattern))
        return 1;

    if (run.block.data == NULL) {
        ShowMessage("Cannot allocate buffer for FINDTEXT operation.  Available memory may be low.");
        return 1;
    }
    run.box = DisplayBoxModeless(NULL, "FindText", NULL, DISPLAY_BUTTON_OK, NULL);
    if (run.box == NULL)
        return 1;
    run.out.box = run.box;
    ApiBoxText(run.out).Add("Find Text\r\n\"%s\"\r\nin file\r\n%s\r\n\r\n", run.text, pattern);
    if (!run.progress.Open(run.box, "FindText")) {
        DestroyWindow(run.box);
        return 1;
    }
    run.progress.writer = &run.out;
    run.progress.Text("Finding\r\n%s\r\n%s", run.text, pattern);
    ApiWalkEnd end;
    run.end = &end;
    run.Walk(pattern);
    end.cancelled = run.progress.flag != CANCEL_RUNNING;
    char searched[32], summary[128];
    KorvFormat(searched, sizeof searched, "%i files searched\r\n", run.searched);
    end.Summary(summary, sizeof summary, searched, run.searched);
    run.out.Add(summary);
    run.progress.Finish(run.box);
    return 0;
}

KORV_COMMAND(Ft)
{
    return Findtext(record);
}
