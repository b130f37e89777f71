/*
 * Builds a target name by walking the target pattern and filling its wild cards from the source
 * name. Wild_CompleteString does this in one pass, while Wild_CompleteFileName splits all three
 * texts at the dot Wild_FindExt finds and runs Wild_Complete twice into the same buffer. The
 * shared count of used characters lets the second pass append to the first; the callers write the
 * terminator.
 */
#include <string.h>
#include "wildcard.h"

const char *Wild_FindExt(const char *path)
{
    for (const char *p = path + strlen(path); p > path; ) {
        --p;
        // The start is tested before the dot, so ".txt" has no extension, while "dir\.txt" has
        // one.
        if (p == path || *p == '\\')
            return NULL;
        if (*p == '.')
            return p;
    }
    return NULL;
}

/* The completion over the first patternLength, nameLength and
 * targetLength characters of the three texts, appended to out at *used. */
static int Wild_Complete(const char *pattern, size_t patternLength,
                         const char *name, size_t nameLength,
                         const char *target, size_t targetLength,
                         char *out, size_t size, size_t *used)
{
    size_t p = 0, n = 0;
    for (size_t t = 0; t < targetLength; t++) {
        char c = target[t];
        if (c == '*' || c == '?') {
            /* The pattern and the name step together; a name shorter than
             * its pattern stays at its end. */
            while (p < patternLength && pattern[p] != c) {
                p++;
                if (n < nameLength)
                    n++;
            }
            // No wild card of this kind is left in the pattern; p never moves back, so each "?"
            // answers only one.
            if (p == patternLength)
                return 0;
            if (c == '*') {
                if (*used + (nameLength - n) >= size)
                    return 0;
                memcpy(out + *used, name + n, nameLength - n);
                *used += nameLength - n;
                // A "*" ends the completion: target characters behind it are not used.
                return 1;
            }
            p++;
            if (n == nameLength)
                continue;
            c = name[n++];
        }
        if (*used + 1 >= size)
            return 0;
        out[(*used)++] = c;
    }
    return 1;
}

int Wild_CompleteString(const char *pattern, const char *name, const char *target,
                        char *out, size_t size)
{
    if (size == 0)
        return 0;
    size_t used = 0;
    int ok = Wild_Complete(pattern, strlen(pattern), name, strlen(name),
                           target, strlen(target), out, size, &used);
    // A failed completion may have left part of a name in out, so it is emptied.
    out[ok ? used : 0] = '\0';
    return ok;
}

int Wild_CompleteFileName(const char *pattern, const char *name, const char *target,
                          char *out, size_t size)
{
    const char *targetExt = Wild_FindExt(target);
    if (targetExt == NULL)
        return Wild_CompleteString(pattern, name, target, out, size);
    if (size == 0)
        return 0;
    out[0] = '\0';
    const char *patternExt = Wild_FindExt(pattern);
    if (patternExt == NULL)
        return 0;
    const char *nameExt = Wild_FindExt(name);
    size_t nameLength = nameExt ? (size_t)(nameExt - name) : strlen(name);
    const char *nameRest = nameExt ? nameExt + 1 : "";

    size_t used = 0;
    // The extra size check keeps room for the dot and the terminator.
    if (!Wild_Complete(pattern, (size_t)(patternExt - pattern), name, nameLength,
                       target, (size_t)(targetExt - target), out, size, &used)
        || used + 1 >= size) {
        out[0] = '\0';
        return 0;
    }
    size_t dot = used;
    out[used++] = '.';
    if (!Wild_Complete(patternExt + 1, strlen(patternExt + 1), nameRest, strlen(nameRest),
                       targetExt + 1, strlen(targetExt + 1), out, size, &used)) {
        out[0] = '\0';
        return 0;
    }
    // Drops the dot when the extension came out empty: "readme" with "*.*" for both patterns stays
    // "readme".
    out[used == dot + 1 ? dot : used] = '\0';
    return 1;
}
