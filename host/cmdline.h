/*
 * Cutting a typed command line into a CommandRecord.  No window code: the
 * abbreviation lookup in between is the caller's.
 */
#ifndef CMDLINE_H
#define CMDLINE_H

#include <stddef.h>
#include "korvcmd.h"

enum CmdlineResult {
    CMDLINE_OK,
    CMDLINE_TOO_LONG,    /* expansion plus rest reach 512 characters */
    CMDLINE_TOO_MANY     /* more than 31 arguments */
};

/* One argument of a line as the parser cuts it.  An argument that begins
 * with " or ' runs to the next of the same quote (or the end of the line),
 * which closes it even without a blank after it; any other runs to the
 * next blank. */
struct CmdlineSpan {
    char quote;         /* the opening quote, or NUL */
    size_t begin, end;  /* the argument's characters, quotes excluded */
    size_t next;        /* where the text after it starts: behind the closing
                           quote or blank, or the end of the line */
};

/* The argument that begins at text[at] (an empty one when a blank is there). */
CmdlineSpan Cmdline_Span(const char *text, size_t at);

/* Copies the command word of the typed text (up to the first blank, after
 * leading blanks) into word, cut to wordSize - 1 characters, and returns
 * the rest behind the blanks that follow it.  Returns NULL when the word
 * is empty. */
const char *Cmdline_CommandWord(const char *typed, char *word, size_t wordSize);

/* Builds the record from the expanded command word and the rest as typed:
 * line = expansion, a blank and the rest, cut into argv; tail = the rest. */
CmdlineResult Cmdline_Fill(CommandRecord *record, const char *expansion, const char *rest);

#endif
