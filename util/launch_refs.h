/*
 * Environment references in the launcher's texts, read left to right:
 * "%%" is one "%", "%NAME%" the variable's value (nothing when unset),
 * "%NAME|DEFAULT%" the value or DEFAULT when unset or empty, and a "%"
 * with no closing "%" stays as it is with the rest of the text.
 * Window-free: the caller supplies the variable lookup.
 */
#ifndef LAUNCH_REFS_H
#define LAUNCH_REFS_H

#include <stddef.h>

/* Copies the value of the variable whose name is the first nameLength
 * characters of name into value (size bytes) and returns its length, 0
 * when it is unset or empty; a result of size or more means the value
 * does not fit. */
typedef size_t (*LaunchLookup)(const char *name, size_t nameLength,
                               char *value, size_t size, void *context);

/* Expands the references of text into out (size bytes, terminated).
 * Returns 1, or 0 when the result would not fit (out is then empty). */
int LaunchExpandRefs(const char *text, char *out, size_t size,
                     LaunchLookup lookup, void *context);

#endif
