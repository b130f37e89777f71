/*
 * The key-name strings of the hot-key list: two upper-case hexadecimal
 * digits of the virtual-key code followed by the display name.  No window
 * code.
 */
#ifndef KEYNAME_H
#define KEYNAME_H

#include <stddef.h>

#define KEYNAME_SIZE 16

/* Reads the code from the first two characters (either case) and copies
 * the rest into name, cut to size - 1 characters.  Returns 0 when the text
 * is shorter than two characters or they are not hexadecimal digits. */
int KeyName_Parse(const char *text, char *name, size_t size, unsigned short *code);

#endif
