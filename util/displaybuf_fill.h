/*
 * The window-free rules of display text: how a display buffer grows and
 * takes the overflow notice, where the next box opens, and how Find looks
 * for its pattern.  No windows.h here, so that the rules build and are
 * tested natively as well.
 */
#ifndef DISPLAYBUF_FILL_H
#define DISPLAYBUF_FILL_H

#include <stddef.h>

#define DISPLAY_LIMIT          262144u  /* characters a box or buffer holds */
#define DISPLAY_FIRST_CAPACITY 32768u   /* bytes of a new buffer's text */
#define DISPLAY_GROWTH         32768u   /* a buffer grows by at least this */
#define DISPLAY_NOTICE_LENGTH  39u

/* The notice that ends a buffer that has overflowed. */
extern const char displayFullNotice[DISPLAY_NOTICE_LENGTH + 1];

/* A growable text: length characters before the terminator in capacity
 * bytes.  A length of DISPLAY_LIMIT marks text that is full and ends with
 * the notice (the text itself may then be shorter). */
struct DisplayText {
    size_t length;
    size_t capacity;
    char *text;
};

/* Gives storage of the new capacity holding the old text, or null (the old
 * storage is then kept). */
typedef char *(*DisplayGrow)(void *context, char *text, size_t capacity);

/* Appends add.  1 when added; 0 when the text was full already, or it
 * became full now (too long for the limit, or no more storage): the notice
 * then lies within the storage and length is DISPLAY_LIMIT. */
int DisplayText_Append(DisplayText *t, const char *add, DisplayGrow grow, void *context);

/* Makes an overlong text end with the notice at the limit (the storage must
 * hold DISPLAY_LIMIT bytes).  Text within the limit is left as it is. */
void DisplayText_Cut(DisplayText *t);

/* A window rectangle by its left, top, width and height. */
struct DisplayRect {
    int left, top, width, height;
};

/* Where a box opens while another is open: one step right and down, or at
 * (0, 0) when that would take its right edge beyond the screen's width, or
 * else its bottom beyond the screen's height. */
DisplayRect DisplayRect_Cascade(DisplayRect r, int stepX, int stepY, int screenWidth, int screenHeight);

/* A short text that asks the same of a box's scroll bars as a long one: the
 * long text's first lines (line ends included), followed by its widest line
 * (without its end).  Lines end at a line feed or a lone carriage return; a
 * tab widens a line to the next multiple of eight characters. */
struct DisplaySample {
    size_t head;            /* characters of the first lines */
    size_t widest;          /* where the widest line starts */
    size_t widestLength;    /* and its characters */
};

/* Fills *sample with the text's first rows lines and its widest line; false
 * when the text has no more than rows lines (it is then its own sample).  A
 * text that ends with a line end has an empty last line, as a box shows it. */
bool DisplayText_Sample(const char *text, size_t length, size_t rows, DisplaySample *sample);

/* Position of the first occurrence of pattern in text[start, length), or
 * -1.  upper, when given, maps every character before comparing (a search
 * without regard to case); null compares exactly. */
long DisplayText_Find(const char *text, size_t length, size_t start, const char *pattern,
                      const unsigned char *upper);

#endif
