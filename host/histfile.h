/*
 * The command history as it is kept on disk: one line per command, the
 * newest first, with any password given to a command masked.  No window
 * code: the file and the abbreviation lookup are the caller's.
 */
#ifndef HISTFILE_H
#define HISTFILE_H

#include <stddef.h>
#include <string>
#include <vector>

#define HISTORY_LIMIT 64                /* lines kept */
#define HISTORY_MASK "*****"

/* The largest file that can hold a full history: 64 lines of 511
 * characters, each with its line end. */
#define HISTORY_FILE_MAX (HISTORY_LIMIT * (511 + 2))

/* The typed line as it may be kept: the argument that a command takes as
 * a password (urlget's and odbc's fourth operand, ftpget's third,
 * netconnect's fourth), found after the switches as the command's own
 * switch reader finds them, has its characters replaced by HISTORY_MASK,
 * and so has the user information of every URL (from behind the scheme
 * to the "@").
 * A line with more operands than the command takes is masked from the
 * password's place on.  expansion is what the command word expands to
 * (the word itself when it has no abbreviation); a password that comes
 * from the expansion is not in the typed line.  ftpget's "." (anonymous)
 * stays. */
std::string History_Mask(const char *typed, const char *expansion);

/* 1 when a secret of the line, read as History_Mask reads it, is the
 * mask itself: a line brought back from the history that would send the
 * mask as a password. */
int History_HoldsMask(const char *typed, const char *expansion);

/* Reads the file's text into lines, newest first.  0 when it is no
 * history: longer than HISTORY_FILE_MAX, more than 64 lines, a line
 * longer than 511 characters, an empty line, a NUL or a carriage return
 * inside a line.  Lines end in LF or CR LF; the last may have no end. */
int History_Parse(const char *data, size_t size, std::vector<std::string> *lines);

/* The file's text for the lines: each followed by CR LF.  A line that
 * the reader would not take back (empty, holding a line break or a NUL,
 * or longer than 511 characters, as a line of many short passwords is
 * once each is masked) is left out, so that it cannot cost the rest. */
std::string History_Format(const std::vector<std::string> &lines);

#endif
