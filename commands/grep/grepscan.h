/*
 * Grep's reading of one file: blocks in, matching lines out.  The lines are
 * those a text-mode stream and a 1024-character line buffer give (CR LF
 * read as LF, a Ctrl-Z ends the file, a line longer than 1023 characters
 * comes in pieces that are each counted as a line; the line end removed),
 * and a line matches when the program matches it (under ignore case, a
 * lower-cased copy of it).
 *
 * What the pattern requires (a literal of every alternative, or the bytes a
 * match can begin with) is looked for across each block first, so that the
 * lines that cannot match are only counted.  Window-free.
 */
#ifndef GREPSCAN_H
#define GREPSCAN_H

#include <stddef.h>
#include "grepregex.h"

#define GREP_PIECE 1023              /* characters of one line as read */
#define GREP_LITERALS 8

/* A matching line: its number and its text as read (NUL-terminated, valid
 * during the call).  Returns false when the file is to be read no further. */
typedef bool (*GrepMatchFn)(void *context, unsigned number, const char *text);

/* Lowers a line in place where no byte-by-byte table is exact. */
typedef void (*GrepLowerFn)(char *text);

struct GrepLiteral {
    const unsigned char *text;
    size_t length;
    unsigned char firstVariants[2], lastVariants[2];  /* the bytes that fold to the ends */
    int firstCount, lastCount;                        /* -1: more than two */
    const unsigned char *next;                        /* the next hit in the block, or null */
};

struct GrepScan {
    /* Set up once by GrepScanInit. */
    RegexProgram *program;
    const unsigned char *fold;      /* the lower-case table under ignore case, else null */
    GrepLowerFn lowerLine;          /* or this, when the table is not exact */
    GrepMatchFn onMatch;
    void *context;
    RegexErrorFn error;
    int literalCount;
    GrepLiteral literals[GREP_LITERALS];
    bool useSet;
    unsigned char set[256];         /* with useSet: the raw bytes a match can begin with */

    unsigned char *buffer;          /* held bytes, then room for a read */
    size_t capacity;
    size_t held;

    /* One file. */
    unsigned line;                  /* lines numbered so far */
    size_t partial;                 /* pieces already taken from the line that is held */
    bool stopped;
    char lowered[GREP_PIECE + 1];
};

/* fold: the 256-byte lower-case table (null: case counts); lowerLine: for
 * code pages where the table is not exact (it also turns off the block
 * search under ignore case); error: where the matcher's errors go.  False
 * when the buffer cannot be had. */
bool GrepScanInit(GrepScan *scan, RegexProgram *program, const unsigned char *fold,
                  GrepLowerFn lowerLine, GrepMatchFn onMatch, void *context, RegexErrorFn error);
void GrepScanFree(GrepScan *scan);

void GrepScanStart(GrepScan *scan);
/* Where the next read goes and how much it may bring. */
char *GrepScanRoom(GrepScan *scan, size_t *room);
/* Takes bytes read into the room; false when the file is to be read no
 * further (a Ctrl-Z was read, or the match function said stop). */
bool GrepScanFeed(GrepScan *scan, size_t bytes);
/* The end of the file: the last line without a line end. */
void GrepScanFinish(GrepScan *scan);

#endif
