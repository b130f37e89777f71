/*
 * What the grep library's command shares with its messages.  The library
 * follows the kit's conventions (operand preparation, the walk) in a voice
 * of its own: the system's message box under "Korvex grep".
 */
#ifndef GREPINT_H
#define GREPINT_H

#include "kit.h"
#include "grepregex.h"

#define GREP_USAGE "grep [-d -h -i -s] <text> <file name>\r\n - search for text in a file."

/* Reports a matcher error: "Regular expression error: %s". */
void RegexError(const char *message);

#endif
