/*
 * Window-free reading and searching for findtext, compare and print.
 *
 * TextLines reads a file in large blocks and hands out its lines as the C
 * run-time's text streams would with fgets: CR LF is one line end, and a
 * line longer than the piece limit continues as the next line (each piece
 * counts as a line).  The search finds the lines that hold a text without
 * looking at every line on its own, with the same result as searching
 * each line.  Reading lines one at a time through the run-time's streams
 * is several times slower under Wine than reading blocks.
 */
#ifndef TEXTSCAN_H
#define TEXTSCAN_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Reads up to size bytes: the number read, 0 at the end, -1 on failure. */
typedef int (*TextRead)(void *context, char *buffer, size_t size);

/* The first occurrence of the needle (n bytes) in the haystack (length
 * bytes), or null.  An empty needle is found at the start. */
const char *TextFind(const char *haystack, size_t length, const char *needle, size_t n);

/* The index of the first byte at which a and b differ, or length. */
size_t TextFirstDifference(const char *a, const char *b, size_t length);

/* A search text, with a case map (256 entries, the system's lower case)
 * when case is ignored; the needle is then given already mapped. */
typedef struct TextNeedle {
    const char *text;
    size_t length;
    const unsigned char *lower;     /* null: exact case */
} TextNeedle;

typedef struct TextLines {
    TextRead read;
    void *context;
    char *buffer;           /* capacity bytes, the caller's */
    size_t capacity;        /* at least 2 * limit */
    size_t limit;           /* characters of a piece, its line end included (fgets's size - 1) */
    size_t start, end;      /* the bytes read and not yet handed out */
    int atEnd;              /* the source has nothing more */
    int failed;             /* a read failed */
    uint32_t number;        /* the number of the last piece handed out */
    char *scratch;          /* limit bytes for the case-mapped copy of a piece, or null */
} TextLines;

void TextLines_Init(TextLines *t, TextRead read, void *context, char *buffer, size_t capacity,
                    size_t limit);

/* The next piece without its line end (the CR LF or LF and one CR before
 * it, as UtilsStripTrailingCRLF leaves a line): 1 with *piece and *length
 * set (valid until the next call), 0 at the end, -1 when a read failed. */
int TextLines_Next(TextLines *t, const char **piece, size_t *length);

/* The next piece that holds the needle before its first NUL (where a C
 * string of the piece would end): as TextLines_Next.  t->number is the
 * piece's line number.  With a case map, t->scratch must be set. */
int TextLines_NextMatch(TextLines *t, const TextNeedle *needle, const char **piece, size_t *length);

/* The offset of the first occurrence of the needle in the stream read
 * through a window of capacity bytes that carries the last n - 1 bytes
 * of each read over to the next, so an occurrence across two reads is
 * found: -1 when there is none (also when the stream is shorter than the
 * needle), -2 when a read failed.  The needle must not be empty nor
 * longer than the window.  With a case map the window is mapped before
 * it is searched. */
int64_t TextStreamFind(TextRead read, void *context, char *window, size_t capacity,
                       const TextNeedle *needle);

#ifdef __cplusplus
}
#endif

#endif
