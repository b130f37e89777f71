/*
 * Fills bounded text and does the arithmetic for showing and searching it, keeping no state of its
 * own. Appending copies while the result stays below DISPLAY_LIMIT and gets storage only through
 * the caller's grow function. Once text or storage runs out, the notice is written and length
 * becomes DISPLAY_LIMIT, which makes later appends return at once. Cutting overlong text ends in
 * the same sealing step.
 */
#include <string.h>
#include "displaybuf_fill.h"

const char displayFullNotice[DISPLAY_NOTICE_LENGTH + 1] =
    "\r\n------------------\r\nDisplay box full.";

/* Writes the notice at position at (which leaves room for it and its
 * terminator) and marks the text full. */
static void DisplayText_Seal(DisplayText *t, size_t at)
{
    memcpy(t->text + at, displayFullNotice, DISPLAY_NOTICE_LENGTH + 1);
    t->length = DISPLAY_LIMIT;
}

int DisplayText_Append(DisplayText *t, const char *add, DisplayGrow grow, void *context)
{
    if (t->length >= DISPLAY_LIMIT)
        return 0;
    size_t n = strlen(add);

    if (t->length + n >= DISPLAY_LIMIT) {
        size_t at = t->length;
        // The last position that leaves room for notice and terminator is 262144 - 39 - 1 =
        // 262104, so the terminator lands on byte 262143.
        if (at + DISPLAY_NOTICE_LENGTH >= DISPLAY_LIMIT)
            at = DISPLAY_LIMIT - DISPLAY_NOTICE_LENGTH - 1;
        if (at + DISPLAY_NOTICE_LENGTH + 1 > t->capacity) {
            char *grown = grow(context, t->text, at + DISPLAY_NOTICE_LENGTH + 1);
            if (grown) {
                t->text = grown;
                t->capacity = at + DISPLAY_NOTICE_LENGTH + 1;
            } else {
                // Without more storage the notice overwrites the tail of the text already held.
                at = t->capacity - DISPLAY_NOTICE_LENGTH - 1;
            }
        }
        DisplayText_Seal(t, at);
        return 0;
    }

    if (t->length + n >= t->capacity) {
        // Adding the larger of n and DISPLAY_GROWTH always suffices, since length is below the old
        // capacity: 32760 held of 32768 plus 40000 needs 72761 bytes and gets 72768.
        size_t capacity = t->capacity + (n > DISPLAY_GROWTH ? n : DISPLAY_GROWTH);
        char *grown = grow(context, t->text, capacity);
        if (grown == NULL) {
            size_t at = t->length;
            if (at + DISPLAY_NOTICE_LENGTH >= t->capacity)
                at = t->capacity - DISPLAY_NOTICE_LENGTH - 1;
            DisplayText_Seal(t, at);
            return 0;
        }
        t->text = grown;
        t->capacity = capacity;
    }
    memcpy(t->text + t->length, add, n + 1);
    t->length += n;
    return 1;
}

void DisplayText_Cut(DisplayText *t)
{
    if (t->length > DISPLAY_LIMIT)
        DisplayText_Seal(t, DISPLAY_LIMIT - DISPLAY_NOTICE_LENGTH - 1);
}

DisplayRect DisplayRect_Cascade(DisplayRect r, int stepX, int stepY, int screenWidth, int screenHeight)
{
    r.left += stepX;
    r.top += stepY;
    // A box that exactly touches the screen's edge still fits; past either edge, both coordinates
    // restart.
    if (r.left + r.width > screenWidth || r.top + r.height > screenHeight) {
        r.left = 0;
        r.top = 0;
    }
    return r;
}

bool DisplayText_Sample(const char *text, size_t length, size_t rows, DisplaySample *sample)
{
    size_t ends = 0, start = 0, cells = 0, widestCells = 0;
    sample->head = 0;
    sample->widest = 0;
    sample->widestLength = 0;
    /* The end of the text ends its last line. */
    for (size_t at = 0; at <= length; at++) {
        char c = at < length ? text[at] : '\n';
        if (c != '\r' && c != '\n') {
            // A tab after 3 cells gives 8, and one after 8 gives 16.
            cells = c == '\t' ? (cells / 8 + 1) * 8 : cells + 1;
            continue;
        }
        // Strictly greater, so the first of equally wide lines is kept.
        if (cells > widestCells) {
            widestCells = cells;
            sample->widest = start;
            sample->widestLength = at - start;
        }
        // CR LF counts as one line end; this follows the width check so that widestLength excludes
        // both characters.
        if (c == '\r' && at + 1 < length && text[at + 1] == '\n')
            at++;
        if (at == length)
            break;
        if (++ends == rows)
            sample->head = at + 1;
        start = at + 1;
        cells = 0;
    }
    return ends >= rows;     /* the lines are one more than their ends */
}

long DisplayText_Find(const char *text, size_t length, size_t start, const char *pattern,
                      const unsigned char *upper)
{
    size_t n = strlen(pattern);
    // start is compared first because length - start is unsigned and would wrap.
    if (n == 0 || start > length || length - start < n)
        return -1;
    for (size_t at = start; at + n <= length; at++) {
        size_t i = 0;
        if (upper) {
            // The casts keep characters above 127 from becoming negative indexes.
            while (i < n && upper[(unsigned char)text[at + i]] == upper[(unsigned char)pattern[i]])
                i++;
        } else {
            while (i < n && text[at + i] == pattern[i])
                i++;
        }
        if (i == n)
            return (long)at;
    }
    return -1;
}
