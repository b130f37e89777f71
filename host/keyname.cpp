/*
 * Splits a key-name string into code and display name, writing neither output until both digits
 * are valid: "20Space" gives 32 and "Space".
 */
#include <string.h>
#include "keyname.h"

static int KeyName_Digit(char c)
{
    if (c >= 'a' && c <= 'f')
        c = (char)(c - 'a' + 'A');
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int KeyName_Parse(const char *text, char *name, size_t size, unsigned short *code)
{
    if (text[0] == '\0' || text[1] == '\0')
        return 0;
    int high = KeyName_Digit(text[0]), low = KeyName_Digit(text[1]);
    if (high < 0 || low < 0)
        return 0;
    *code = (unsigned short)(high * 16 + low);
    size_t length = strlen(text + 2);
    // Room is kept for the terminator, so size must be at least 1; 16 allows 15 characters.
    if (length >= size)
        length = size - 1;
    memcpy(name, text + 2, length);
    name[length] = '\0';
    return 1;
}
