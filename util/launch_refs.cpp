/*
 * Expands %NAME% and %NAME|DEFAULT% references in one pass over the text, asking a caller-supplied
 * lookup for the values. LaunchExpandRefs copies the plain stretches and hands each reference to
 * AppendReference; both write through one Output, whose failed flag ends the loop and empties the
 * whole result instead of cutting it. Inserted values are not scanned for further references.
 */
#include <string.h>
#include "launch_refs.h"

namespace {

/* A bounded output text; once something does not fit it stays failed. */
struct Output {
    char *text;
    size_t size, length;
    bool failed;

    void Append(const char *from, size_t count)
    {
        // Refusing a count equal to the remaining room keeps one byte for the terminator: with
        // size 256 and length 250, 5 characters fit and 6 fail.
        if (failed || count >= size - length) {
            failed = true;
            return;
        }
        memcpy(text + length, from, count);
        length += count;
    }
};

/* Appends the value of one reference (the text between its two "%"). */
void AppendReference(Output &out, const char *ref, size_t refLength,
                     LaunchLookup lookup, void *context)
{
    const char *bar = (const char *)memchr(ref, '|', refLength);
    size_t nameLength = bar ? (size_t)(bar - ref) : refLength;
    char value[256];
    size_t valueLength = lookup(ref, nameLength, value, sizeof value, context);
    if (valueLength >= sizeof value) {
        out.failed = true;
        return;
    }
    // For "HOME|C:" refLength is 7 and nameLength 4, so an unset or empty HOME appends the 2
    // characters after the bar.
    if (valueLength == 0 && bar)
        out.Append(bar + 1, refLength - nameLength - 1);
    else
        out.Append(value, valueLength);
}

}  // namespace

int LaunchExpandRefs(const char *text, char *out, size_t size,
                     LaunchLookup lookup, void *context)
{
    if (size == 0)
        return 0;
    Output o = { out, size, 0, false };
    const char *p = text;
    while (*p && !o.failed) {
        const char *percent = strchr(p, '%');
        if (percent == NULL) {
            o.Append(p, strlen(p));
            break;
        }
        o.Append(p, (size_t)(percent - p));
        if (percent[1] == '%') {
            o.Append("%", 1);
            p = percent + 2;
            continue;
        }
        const char *close = strchr(percent + 1, '%');
        if (close == NULL) {
            o.Append(percent, strlen(percent));
            break;
        }
        AppendReference(o, percent + 1, (size_t)(close - percent - 1), lookup, context);
        p = close + 1;
    }
    if (o.failed) {
        out[0] = '\0';
        return 0;
    }
    out[o.length] = '\0';
    return 1;
}
