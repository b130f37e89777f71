/*
 * How a walk that did not run through says so: a path too long for a path
 * field is reported once and left out, the walk goes on with the rest, and
 * the summary names what was left out or that the user cancelled, so that
 * no count reads as complete when it is not.
 */
#ifndef WALKEND_H
#define WALKEND_H

#include "apiint.h"

struct ApiWalkEnd {
    int tooLong = 0;
    bool cancelled = false;

    /* Counts a path that would not fit; the first one is reported. */
    void TooLong(const char *command, const char *path)
    {
        if (tooLong++ == 0)
            ReportPathTooLong(command, path);
    }
    /* The same for an entry of a directory whose joined path would not fit. */
    void TooLong(const char *command, const char *directory, const char *name)
    {
        char whole[2 * API_PATH_SIZE];
        Api_Format(whole, sizeof whole, "%s\\%s", directory, name);
        TooLong(command, whole);
    }
    /* The summary's count line: complete (CR LF ended) when the walk ran
     * through, else "Cancelled after %i files"; then the paths left out.
     * out holds 128 characters. */
    void Summary(char *out, size_t size, const char *complete, long long files) const
    {
        char skipped[64] = "";
        if (tooLong == 1)
            Api_Format(skipped, sizeof skipped, "1 path was too long and was skipped\r\n");
        else if (tooLong > 1)
            Api_Format(skipped, sizeof skipped, "%i paths were too long and were skipped\r\n", tooLong);
        if (cancelled)
            Api_Format(out, size, "Cancelled after %I64i files\r\n%s", files, skipped);
        else
            Api_Format(out, size, "%s%s", complete, skipped);
    }
};

#endif
