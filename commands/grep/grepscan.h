/*
 * Grep's reading of one file: the basic library's text-stream reader
 * (textscan.h) in text mode with a 1024-character line buffer (CR LF read
 * as LF, a Ctrl-Z ends the file, a line longer than 1023 characters comes
 * in pieces that are each counted as a line; the line end removed), and a
 * line matches when the program matches it (under ignore case, a
 * lower-cased copy of it).
 *
 * What the pattern requires (a literal of every alternative, or the bytes a
 * match can begin with) is the reader's filter, so that the lines that
 * cannot match are only counted.  Window-free.
 */
#ifndef GREPSCAN_H
#define GREPSCAN_H

#include <stddef.h>
#include "grepregex.h"
#include "textscan.h"

#define GREP_PIECE 1023              /* characters of one line as read */

/* Lowers a line in place where no byte-by-byte table is exact. */
typedef void (*GrepLowerFn)(char *text);

struct GrepScan {
    /* Set up once by GrepScanInit. */
    RegexProgram *program;
    const unsigned char *fold;      /* the lower-case table under ignore case, else null */
    GrepLowerFn lowerLine;          /* or this, when the table is not exact */
    RegexErrorFn error;
    TextFilter filter;
    char *buffer;
    /* One file. */
    TextLines lines;
    char text[GREP_PIECE + 1];      /* the matching piece as a C string */
    char lowered[GREP_PIECE + 1];
};

/* fold: the 256-byte lower-case table (null: case counts); lowerLine: for
 * code pages where the table is not exact (it also turns off the block
 * search under ignore case); error: where the matcher's errors go.  False
 * when the buffer cannot be had. */
bool GrepScanInit(GrepScan *scan, RegexProgram *program, const unsigned char *fold,
                  GrepLowerFn lowerLine, RegexErrorFn error);
void GrepScanFree(GrepScan *scan);

/* Begins a file read through read and context. */
void GrepScanStart(GrepScan *scan, TextRead read, void *context);
/* The next matching line: 1 with its number and its text as read (up to
 * its first NUL, valid until the next call), 0 at the end of the file, -1
 * when a read failed. */
int GrepScanNext(GrepScan *scan, unsigned *number, const char **text);

#endif
