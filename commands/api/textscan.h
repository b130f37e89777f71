/*
 * Window-free reading and searching for findtext, compare, print and grep.
 *
 * TextLines reads a file in large blocks and hands out its lines as the C
 * run-time's text streams would with fgets into a buffer of limit + 1
 * characters: CR LF is one line end, a line longer than the piece limit
 * continues as the next line (each piece counts as a line), and in text
 * mode a Ctrl-Z ends the file.  Reading lines one at a time through the
 * run-time's streams is several times slower under Wine than this.
 *
 * A TextFilter says what a line must hold to be worth a look (one of a few
 * literals, with or without a case map, or one of a set of bytes); the
 * whole block is searched for it at once, and the lines between its hits
 * are only counted.
 */
#ifndef TEXTSCAN_H
#define TEXTSCAN_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TEXT_LITERALS 8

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

/* One literal of a filter, as given (already case-mapped under a map). */
typedef struct TextLiteral {
    const unsigned char *text;
    size_t length;
    unsigned char firstVariants[2], lastVariants[2];  /* the bytes that map to its ends */
    int firstCount, lastCount;                        /* -1: more than two */
} TextLiteral;

/* What a line must hold to be handed out: one of the literals (as the case
 * map sees the line, when there is one), or with useSet one of the bytes
 * of set.  An empty filter lets every line through. */
typedef struct TextFilter {
    const unsigned char *fold;      /* the case map, or null: exact case */
    int literalCount;
    TextLiteral literals[TEXT_LITERALS];
    int useSet;
    unsigned char set[256];         /* with useSet: 1 for the raw bytes that count */
} TextFilter;

void TextFilter_Init(TextFilter *f, const unsigned char *fold);
/* Adds a literal of at least one byte (the text stays the caller's); 0
 * when the filter is full. */
int TextFilter_AddLiteral(TextFilter *f, const char *text, size_t length);

typedef struct TextLines {
    TextRead read;
    void *context;
    char *buffer;           /* capacity bytes, the caller's */
    size_t capacity;        /* at least 2 * limit */
    size_t limit;           /* characters of a piece, its line end included (fgets's size - 1) */
    size_t start, end;      /* the bytes read and not yet handed out */
    int atEnd;              /* the source has nothing more */
    int failed;             /* a read failed */
    int ctrlZEnds;          /* text mode: a Ctrl-Z ends the file (set after Init) */
    uint32_t number;        /* the number of the last piece handed out */
    /* The filtered reading's own state. */
    size_t whole;           /* just past the last LF held, or 0 */
    size_t pending;         /* bytes of the line being handed out, its LF included */
    size_t hits[TEXT_LITERALS];     /* each literal's next hit at or after start, or searchedTo */
    size_t searchedTo;      /* the end of the bytes the hits were searched in, 0: none */
} TextLines;

void TextLines_Init(TextLines *t, TextRead read, void *context, char *buffer, size_t capacity,
                    size_t limit);

/* The next piece without its line end (the CR LF or LF and one CR before
 * it, as UtilsStripTrailingCRLF leaves a line): 1 with *piece and *length
 * set (valid until the next call), 0 at the end, -1 when a read failed. */
int TextLines_Next(TextLines *t, const char **piece, size_t *length);

/* The next piece of a line in which the filter found what it looks for
 * (the piece itself may not hold it), or of a line too long for the filter
 * to see whole: as TextLines_Next.  t->number is the piece's line number. */
int TextLines_NextCandidate(TextLines *t, const TextFilter *f, const char **piece, size_t *length);

/* The next piece that holds one of the filter's literals before its first
 * NUL (where a C string of the piece would end), every piece when it has
 * none: as TextLines_Next, with *length the C string's. */
int TextLines_NextMatch(TextLines *t, const TextFilter *f, const char **piece, size_t *length);

/* The offset of the first occurrence of the needle in the stream read
 * through a window of capacity bytes that carries the last n - 1 bytes
 * of each read over to the next, so an occurrence across two reads is
 * found: -1 when there is none (also when the stream is shorter than the
 * needle), -2 when a read failed.  The needle must not be empty nor
 * longer than the window.  With a case map the window is mapped before
 * it is searched.  The bytes are not a text stream: nothing ends them. */
int64_t TextStreamFind(TextRead read, void *context, char *window, size_t capacity,
                       const TextNeedle *needle);

#ifdef __cplusplus
}
#endif

#endif
