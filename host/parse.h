/* The host's command-line parser and message function. */
#ifndef PARSE_H
#define PARSE_H

#include <stddef.h>
#include "korvcmd.h"

#include "korvnames.h"

/* Fills a record that the caller allocated from the typed text, expanding
 * the command word through section "Abbreviations".  Returns 1, or 0 after
 * its message (if any); the caller then frees the record and runs nothing. */
int ParseCommandLine(const char *typed, CommandRecord *record);

/* The export name of a command word: the word in lower case with its first
 * letter in upper case, cut to size - 1 characters. */
void FormExportName(const char *word, char *name, size_t size);

/* Shows a formatted text of at most 255 characters with MsgBox: caption
 * "Korvex", OK with the exclamation icon.  Once the host serves its
 * window, the box has a thread of its own and this returns at once. */
void HostMessage(const char *format, ...) __attribute__((format(printf, 1, 2)));

#endif
