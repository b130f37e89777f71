/*
 * Attribute (attrib): sets and clears the archive, hidden, read-only and
 * system attributes of the entries matching a pattern, optionally through
 * every subdirectory, and lists each entry with the attributes it now has.
 */
#include "apiint.h"

// The bits that the switches may change. Attribute_Handle masks an entry's attributes with them,
// so that bits such as the directory bit are not handed to SetFileAttributesA.
#define ATTRIBUTE_CHANGEABLE (FILE_ATTRIBUTE_ARCHIVE | API_RHS_ATTRIBUTES)

struct AttributeRun {
    ApiReport report;
    // Bits collected from the switches: -a+ -h+ puts two bits into set, and -r- puts one into
    // reset. Both zero means that the run lists without changing anything.
    DWORD set = 0, reset = 0;
    bool recurse = false;
    DWORD handled = 0;
};

/* Changes (when asked) and lists one entry; false when cancelled. */
static bool Attribute_Handle(AttributeRun &run, const char *pattern, WIN32_FIND_DATAA &find,
                             bool *headed)
{
    if (!*headed) {
        char directory[API_PATH_SIZE];
        PathDirectory(pattern, directory, sizeof directory);
        run.report.Add("Directory: %s\r\n", directory);
        *headed = true;
    }
    if (run.set | run.reset) {
        char path[API_PATH_SIZE];
        if (!run.report.EntryPath("Attribute", pattern, find.cFileName, path))
            return !run.report.Cancelled();
        DWORD wanted = ((find.dwFileAttributes & ATTRIBUTE_CHANGEABLE) | run.set) & ~run.reset;
        SetFileAttributesA(path, wanted ? wanted : FILE_ATTRIBUTE_NORMAL);
        DWORD now = GetFileAttributesA(path);
        if (now != INVALID_FILE_ATTRIBUTES)
            find.dwFileAttributes = now;
    }
    run.report.List(find);
    run.handled++;
    return !run.report.Cancelled();
}

/* One level: subdirectories first (with -d), then its directories and its
 * files, each group sorted; false when cancelled. */
static bool Attribute_Walk(AttributeRun &run, const char *pattern)
{
    run.report.Status("Attributes of\r\n%s\r\n\r\n", pattern);
    char all[API_PATH_SIZE];
    if (run.recurse && run.report.EntryPath("Attribute", pattern, "*.*", all)) {
        FindLoop find(all);
        if (find.Found()) do {
            if (!find.IsDirectory() || find.IsDots())
                continue;
            char child[API_PATH_SIZE];
            if (!run.report.ChildPattern("Attribute", pattern, find.data.cFileName, child))
                continue;
            if (!Attribute_Walk(run, child) || run.report.Cancelled())
                return false;
        } while (find.Next());
    }

    bool headed = false;
    for (int pass = 0; pass < 2; pass++) {
        bool directories = pass == 0;
        FindLoop find(pattern);
        if (find.Found()) do {
            if (find.IsDirectory() != directories || find.IsDots())
                continue;
            if (!Attribute_Handle(run, pattern, find.data, &headed))
                return false;
        } while (find.Next());
        run.report.FlushListing();
    }
    if (headed)
        run.report.Add("\r\n");
    return true;
}

/* The bit of an attribute switch letter. */
static DWORD Attribute_Bit(char letter)
{
    switch (letter) {
    case 'A': return FILE_ATTRIBUTE_ARCHIVE;
    case 'H': return FILE_ATTRIBUTE_HIDDEN;
    case 'R': return FILE_ATTRIBUTE_READONLY;
    case 'S': return FILE_ATTRIBUTE_SYSTEM;
    }
    return 0;
}

KORV_COMMAND(Attribute)
{
    OwnedRecord command(record);
    CommandRecord *r = command.r;
    AttributeRun run;
    bool quiet = Api_Setting("AttributeQuiet", 0) != 0;
    int index = 1;
    char letter, *value;
    while ((letter = UtilsGetFlag(r->argv, r->argc, &index, &value)) != 0) {
        DWORD bit = Attribute_Bit(letter);
        if (letter == '?')
            return Api_Usage("attribute/attrib [-aX -hX -rX -sX -d -q] <file name>\r\n"
                             " - set and show file attributes. (X = + to set, - to reset)");
        if (letter == 'D') {
            run.recurse = true;
        } else if (letter == 'Q') {
            quiet = true;
        } else if (bit == 0) {
            return Api_UnknownFlag(command, letter);
        } else if (value[0] == '+' && value[1] == '\0') {
            run.set |= bit;
        } else if (value[0] == '-' && value[1] == '\0') {
            run.reset |= bit;
        } else {
            ShowMessage("Command ATTRIBUTE: the flag %c must be followed by + or -.", letter);
            return 1;
        }
    }
    char pattern[API_PATH_SIZE];
    if (!Api_Operand(command, index, pattern))
        return 1;
    if (UtilsIsDriveName(pattern) && !Api_AddAllFiles(command.word(), pattern))
        return 1;
    if (!UtilsIsValidPath(pattern) || !run.report.Open("Attribute", true))
        return 1;

    run.report.Add("Attributes of\r\n%s\r\n\r\n", pattern);
    bool finished = Attribute_Walk(run, pattern);
    run.report.Summary(finished, run.handled, run.handled == 0 ? "No files found." : "");
    return run.report.Finish(quiet);
}

// The record is passed on without an OwnedRecord here, because Attribute frees it and a second
// owner would free it twice.
KORV_COMMAND(Attrib)
{
    return Attribute(record);
}
