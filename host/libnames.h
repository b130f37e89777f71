/*
 * The rules for names that the library table and the dispatcher apply:
 * the settings value of extension libraries, which exports count as
 * commands, and the working directory of a launched program.  No window
 * code.
 */
#ifndef LIBNAMES_H
#define LIBNAMES_H

#include <stddef.h>

#define LIBRARY_NAME_SIZE 256   /* a library name: 255 characters and the terminator */

/* Copies the next name of a comma-separated list into name (at most
 * size - 1 characters) and returns the text behind the blanks and commas
 * that follow it, or NULL when the list has no name left.  Blanks inside a
 * name belong to it.  *fits is 0 when the name was longer than size - 1
 * characters (name then holds its first size - 1). */
const char *Extensions_Next(const char *list, char *name, size_t size, int *fits);

/* 1 when an export name has the form of a command: an upper-case letter
 * followed by lower-case letters and digits only. */
int Dispatch_IsCommandName(const char *name);

/* The working directory for a program named by the command word: the text
 * before its last backslash; empty when it has none or when that text does
 * not fit size - 1 characters. */
void Launch_Directory(const char *program, char *dir, size_t size);

#endif
