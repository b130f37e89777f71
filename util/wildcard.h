/*
 * Wild-card name completion: forms a target name from a source name, the
 * pattern it matched and a target pattern (how "copy *.txt *.bak" names
 * its copies).  Window-free.
 */
#ifndef WILDCARD_H
#define WILDCARD_H

#include <stddef.h>

/* The last "." of the last path component, or null when the component has
 * none or the only dot is the text's first character. */
const char *Wild_FindExt(const char *path);

/* Completes target pattern `target` from `name`, which matched `pattern`:
 * "*" takes the rest of the name, "?" the character matched by the next
 * "?" of the pattern, every other character stands for itself.  Writes at
 * most `size` characters (terminator included) to `out`.  Returns 1 when
 * the name could be formed, 0 when the pattern has no wild card to answer
 * one of the target's or the result would not fit. */
int Wild_CompleteString(const char *pattern, const char *name, const char *target,
                        char *out, size_t size);

/* As Wild_CompleteString, but name and extension are completed apart when
 * the target has an extension; 0 when the pattern then has none. */
int Wild_CompleteFileName(const char *pattern, const char *name, const char *target,
                          char *out, size_t size);

#endif
