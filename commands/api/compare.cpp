/*
 * Compare (comp): each file of a first pattern against the file that the
 * second pattern derives from its name, byte by byte (the offset of the
 * first difference) or with -a line by line (the first differing lines),
 * optionally through parallel trees.  Results fill a display box while
 * the comparison runs.
 */
#include <string.h>
#include <string>
#include "apiint.h"
#include "textscan.h"

// Both readers get this same limit, so an over-long line is treated alike in the two files.
#define COMPARE_LINE_LIMIT 16383
/* Both files are read in blocks this large: the result is the same as
 * with smaller ones, and the calls cost less under Wine. */
#define COMPARE_BLOCK (256 * 1024)

struct CompareRun {
    HWND box = NULL;
    ApiProgress progress;
    ApiBoxWriter out{ NULL };
    DWORD mask = 0;
    bool text = false, quiet = false, times = false;
    int pairs = 0, differences = 0;
    ApiWalkEnd end;
    /* Serves the cancel box; true (and noted) when the user has cancelled. */
    bool Cancelled() { return end.cancelled = end.cancelled || progress.Cancelled(); }
};

/* One pair's outcome, added under the pair's heading. */
struct ComparePair {
    CompareRun &run;
    const char *first, *second;
    ApiBoxText out;
    bool difference = false;

    ComparePair(CompareRun &r, const char *a, const char *b) : run(r), first(a), second(b), out(r.out) {}
    void Report(bool isDifference, const std::string &result)
    {
        out.Add("%s Comparison of ...\r\n%s\r\n%s\r\n", run.text ? "ASCII" : "BINARY", first, second);
        out.text += result;
        difference = isDifference;
    }
    void Cancelled() { out.Add("\r\nCancelled\r\n"); }
    std::string CannotRead(const char *path) { return std::string("Cannot read the file ") + path + ".\r\n\r\n"; }
};

/* Equal contents: the dates decide the line with -t. */
static void Compare_Identical(ComparePair &pair, HANDLE a, HANDLE b)
{
    // Stays 0 when a time cannot be read, so the files then count as having equal dates.
    int order = 0;
    FILETIME writeA, writeB;
    SYSTEMTIME timeA, timeB;
    // The casts read a SYSTEMTIME as a ClockTime, so the two structures must keep the same layout.
    if (GetFileTime(a, NULL, NULL, &writeA) && GetFileTime(b, NULL, NULL, &writeB) &&
        FileTimeToSystemTime(&writeA, &timeA) && FileTimeToSystemTime(&writeB, &timeB))
        order = CompareClockTimes((const ClockTime *)&timeA, (const ClockTime *)&timeB);
    // The date lines come before the test of quiet: with -q and -t together, identical files with
    // different dates are still reported, though not as a difference.
    if (pair.run.times && order < 0)
        pair.Report(false, "The files are identical but the first file has an earlier date.\r\n\r\n");
    else if (pair.run.times && order > 0)
        pair.Report(false, "The files are identical but the first file has a later date.\r\n\r\n");
    else if (!pair.run.quiet)
        pair.Report(false, "The files are identical.\r\n\r\n");
}

static void Compare_Bytes(ComparePair &pair, ApiFile &a, ApiFile &b)
{
    ApiBuffer blockA(COMPARE_BLOCK), blockB(COMPARE_BLOCK);
    if (blockA.data == NULL || blockB.data == NULL) {
        ShowMessage("Cannot allocate buffer for COMPARE operation.  Available memory may be low.");
        return;
    }
    unsigned long long offset = 0;
    for (;;) {
        int gotA = ApiFile::Read(&a, blockA.data, COMPARE_BLOCK);
        int gotB = ApiFile::Read(&b, blockB.data, COMPARE_BLOCK);
        if (gotA < 0 || gotB < 0) {
            pair.Report(true, pair.CannotRead(gotA < 0 ? pair.first : pair.second));
            return;
        }
        if (gotA == 0 && gotB == 0) {
            Compare_Identical(pair, a.handle, b.handle);
            return;
        }
        size_t common = (size_t)(gotA < gotB ? gotA : gotB);
        size_t at = TextFirstDifference(blockA.data, blockB.data, common);
        if (at < common) {
            char line[64];
            KorvFormat(line, sizeof line, "DIFFERENCE AT OFFSET %I64x.\r\n\r\n", offset + at);
            pair.Report(true, line);
            return;
        }
        offset += common;
        if (gotA != gotB) {
            pair.Report(true, gotB < gotA ? "The first file is longer.\r\n\r\n"
                                          : "The second file is longer.\r\n\r\n");
            return;
        }
        if (pair.run.Cancelled()) {
            pair.Cancelled();
            return;
        }
    }
}

/* The next line of a file as a C string of it holds: 1, 0 at the end, -1
 * when reading failed. */
static int Compare_Line(TextLines &lines, std::string &line)
{
    const char *piece;
    size_t length;
    // The line is cut at its first NUL: "ab", NUL, "cd" becomes "ab", and what follows the NUL
    // takes no part in the comparison. At the end or on failure the string keeps its old content.
    int got = TextLines_Next(&lines, &piece, &length);
    if (got > 0)
        line.assign(piece, strnlen(piece, length));
    return got;
}

static void Compare_Lines(ComparePair &pair, ApiFile &a, ApiFile &b)
{
    ApiBuffer blockA(COMPARE_BLOCK), blockB(COMPARE_BLOCK);
    if (blockA.data == NULL || blockB.data == NULL) {
        ShowMessage("Cannot allocate buffer for COMPARE operation.  Available memory may be low.");
        return;
    }
    TextLines linesA, linesB;
    TextLines_Init(&linesA, ApiFile::Read, &a, blockA.data, COMPARE_BLOCK, COMPARE_LINE_LIMIT);
    TextLines_Init(&linesB, ApiFile::Read, &b, blockB.data, COMPARE_BLOCK, COMPARE_LINE_LIMIT);
    linesA.ctrlZEnds = linesB.ctrlZEnds = 1;     /* read as text streams read */
    std::string lineA, lineB;
    for (int number = 1;; number++) {
        int gotA = Compare_Line(linesA, lineA);
        if (gotA < 0) {
            pair.Report(true, pair.CannotRead(pair.first));
            return;
        }
        if (gotA == 0)
            break;
        int gotB = Compare_Line(linesB, lineB);
        if (gotB < 0) {
            pair.Report(true, pair.CannotRead(pair.second));
            return;
        }
        if (gotB == 0) {
            pair.Report(true, "The first file is longer.\r\n\r\n");
            return;
        }
        if (lineA != lineB) {
            char heading[48];
            KorvFormat(heading, sizeof heading, "DIFFERENCE AT LINE %i:\r\n", number);
            pair.Report(true, heading + ("File 1: " + lineA) + "\r\nFile 2: " + lineB + "\r\n\r\n");
            return;
        }
        if (pair.run.Cancelled()) {
            pair.Cancelled();
            return;
        }
    }
    int gotB = Compare_Line(linesB, lineB);
    if (gotB < 0)
        pair.Report(true, pair.CannotRead(pair.second));
    else if (gotB > 0)
        pair.Report(true, "The second file is longer.\r\n\r\n");
    else
        Compare_Identical(pair, a.handle, b.handle);
}

static void Compare_Pair(CompareRun &run, const char *first, const char *second)
{
    run.progress.Status("Comparing\r\n%s\r\n%s", first, second);
    if (!Api_CheckNotDevice("COMPARE", first) || !Api_CheckNotDevice("COMPARE", second))
        return;
    ApiFile a(first);
    if (!a.Opened()) {
        ReportFileNotFound("COMPARE", first);
        return;
    }
    ComparePair pair(run, first, second);
    ApiFile b(second);
    if (!b.Opened())
        pair.Report(true, std::string("Cannot open file ") + second + ".\r\n\r\n");
    else if (run.text)
        Compare_Lines(pair, a, b);
    else
        Compare_Bytes(pair, a, b);
    if (pair.difference) {
        MessageBeep(MB_OK);
        run.differences++;
    }
}

/* The partner of an entry of the first pattern: the second pattern itself
 * when it has no wild cards, else its directory and the name completed
 * through its wild cards.  0 after a message. */
static int Compare_Partner(const char *firstPattern, const char *path, const char *secondPattern,
                           char *out)
{
    // Without wild cards the same second file serves for each entry: *.txt against one file
    // compares all matches with that file.
    if (!PathHasWildCards(secondPattern)) {
        strcpy(out, secondPattern);
        return 1;
    }
    char pattern[API_PATH_SIZE], name[API_PATH_SIZE], target[API_PATH_SIZE];
    char directory[API_PATH_SIZE], completed[UTILS_PATH_SIZE];
    // Only the name parts go through the wild card matching; the second pattern's directory is put
    // back in front of the result below.
    PathFileName(firstPattern, pattern, sizeof pattern);
    PathFileName(path, name, sizeof name);
    PathFileName(secondPattern, target, sizeof target);
    if (!UtilsWildCardCompleteFileName(pattern, name, target, completed)) {
        ReportWildCardMismatch("Compare", firstPattern, secondPattern);
        return 0;
    }
    PathDirectory(secondPattern, directory, sizeof directory);
    if (!PathJoin(out, directory, completed)) {
        ReportPathTooLong("Compare", secondPattern);
        return 0;
    }
    return 1;
}

/* The pairs of one level, the parallel subdirectories' first with -d.  A
 * path that would not fit a path field is left out (the first one
 * reported) and the walk goes on.  False when the walk is to end. */
static bool Compare_Walk(CompareRun &run, const char *first, const char *second)
{
    if (Api_IsDirectory(first)) {
        ReportIsDirectory("Compare", first);
        return false;
    }
    char directory[API_PATH_SIZE];
    PathDirectory(first, directory, sizeof directory);
    if (run.mask & FILE_ATTRIBUTE_DIRECTORY) {
        char allFirst[API_PATH_SIZE], allSecond[API_PATH_SIZE], secondDirectory[API_PATH_SIZE];
        PathDirectory(second, secondDirectory, sizeof secondDirectory);
        if (!PathJoin(allFirst, directory, "*.*") || !PathJoin(allSecond, secondDirectory, "*.*")) {
            run.end.TooLong("Compare", directory, "*.*");
            return true;
        }
        char nameFirst[API_PATH_SIZE], nameSecond[API_PATH_SIZE];
        PathFileName(first, nameFirst, sizeof nameFirst);
        PathFileName(second, nameSecond, sizeof nameSecond);
        FindLoop find(allFirst);
        if (find.Found()) do {
            if (!find.Passes(run.mask) || !find.IsDirectory() || find.IsDots())
                continue;
            char path[API_PATH_SIZE], partner[API_PATH_SIZE];
            char childFirst[API_PATH_SIZE], childSecond[API_PATH_SIZE];
            if (!PathJoin(path, directory, find.data.cFileName)) {
                run.end.TooLong("Compare", directory, find.data.cFileName);
            } else {
                if (!Compare_Partner(allFirst, path, allSecond, partner))
                    return false;
                if (!PathJoin(childFirst, path, nameFirst) || !PathJoin(childSecond, partner, nameSecond))
                    run.end.TooLong("Compare", path, nameFirst);
                else if (!Compare_Walk(run, childFirst, childSecond))
                    return false;
            }
            if (run.Cancelled())
                return false;
        } while (find.Next());
    }
    FindLoop find(first);
    if (find.Found()) do {
        if (!find.Passes(run.mask & ~FILE_ATTRIBUTE_DIRECTORY))
            continue;
        char path[API_PATH_SIZE], partner[API_PATH_SIZE];
        if (!PathJoin(path, directory, find.data.cFileName)) {
            run.end.TooLong("Compare", directory, find.data.cFileName);
        } else {
            if (!Compare_Partner(first, path, second, partner))
                return false;
            Compare_Pair(run, path, partner);
            run.pairs++;
        }
        if (run.Cancelled())
            return false;
    } while (find.Next());
    return true;
}

/* The operand as a pattern: a name without wild cards must exist; a
 * directory stands for *.* (the first) or the first's name part (the
 * second).  0 after a message. */
static int Compare_Operand(const OwnedRecord &command, int index, const char *first, char *out)
{
    if (!Api_Operand(command, index, out) || !Api_CheckNotDevice(command.word(), out))
        return 0;
    if (!PathHasWildCards(out)) {
        if (GetFileAttributesA(out) == INVALID_FILE_ATTRIBUTES) {
            ReportFileNotFound(command.word(), out);
            return 0;
        }
        if (Api_IsDirectory(out)) {
            char name[API_PATH_SIZE], joined[API_PATH_SIZE];
            if (first)
                PathFileName(first, name, sizeof name);
            else
                strcpy(name, "*.*");
            if (!PathJoin(joined, out, name)) {
                ReportPathTooLong(command.word(), out);
                return 0;
            }
            strcpy(out, joined);
        }
    }
    return UtilsIsValidPath(out);
}

KORV_COMMAND(Compare)
{
    OwnedRecord command(record);
    CommandRecord *r = command.r;
    CompareRun run;
    int index = 1;
    char letter;
    while ((letter = UtilsGetFlag(r->argv, r->argc, &index, NULL)) != 0) {
        switch (letter) {
        case '?':
            return Api_Usage("compare/comp [-a -d -h -q -s -t] <file name> <file name> - compare two files.");
        case 'A': run.text = true; break;
        case 'D': run.mask |= FILE_ATTRIBUTE_DIRECTORY; break;
        case 'H': run.mask |= FILE_ATTRIBUTE_HIDDEN; break;
        case 'Q': run.quiet = true; break;
        case 'S': run.mask |= FILE_ATTRIBUTE_SYSTEM; break;
        case 'T': run.times = true; break;
        default: return Api_UnknownFlag(command, letter);
        }
    }
    if (r->argc - index < 2) {
        ReportTooFewArgs(command.word());
        return 1;
    }
    char first[API_PATH_SIZE], second[API_PATH_SIZE];
    if (!Compare_Operand(command, index, NULL, first) || !Compare_Operand(command, index + 1, first, second))
        return 1;

    run.box = DisplayBoxModeless(NULL, "Compare", NULL, DISPLAY_BUTTON_OK, NULL);
    if (run.box == NULL)
        return 1;
    run.out.box = run.box;
    ApiBoxText(run.out).Add("Comparing %s\r\nwith %s\r\n\r\n", first, second);
    if (!run.progress.Open(run.box, "Compare")) {
        DestroyWindow(run.box);
        return 1;
    }
    run.progress.writer = &run.out;
    Compare_Walk(run, first, second);
    if (run.pairs == 0 && !run.end.cancelled && run.end.tooLong == 0) {
        run.out.Add("No files found");
    } else {
        char counts[64], summary[128];
        KorvFormat(counts, sizeof counts, "%i files compared, %i differences found.\r\n", run.pairs,
                   run.differences);
        run.end.Summary(summary, sizeof summary, counts, run.pairs);
        run.out.Add(summary);
    }
    run.progress.Finish(run.box);
    return 0;
}

// A second name for the same command. Compare takes over the record and frees it, so it must not
// be touched after the call.
KORV_COMMAND(Comp)
{
    return Compare(record);
}
