/*
 * Block reading, line pieces and searching for findtext, compare and
 * print.  No windows here: the native build runs these under the
 * sanitizers.
 */
#include <string.h>
#include "textscan.h"

#if defined(__i386__) || defined(__x86_64__)
#include <emmintrin.h>
#define TEXT_SSE2 1
#endif

/* The run-time's own search and compare functions run at a few hundred
 * megabytes a second under Wine; these look at sixteen bytes at a time
 * where the processor can. */

static int Text_HasSse2(void)
{
#if defined(__x86_64__)
    return 1;
#elif defined(TEXT_SSE2)
    static int known = -1;
    if (known < 0) {
        __builtin_cpu_init();
        known = __builtin_cpu_supports("sse2") ? 1 : 0;
    }
    return known;
#else
    return 0;
#endif
}

static const char *Find_Bytewise(const char *h, size_t length, const char *needle, size_t n)
{
    if (n > length)
        return NULL;
    size_t last = length - n;
    for (size_t i = 0; i <= last; i++)
        if (h[i] == needle[0] && h[i + n - 1] == needle[n - 1] && memcmp(h + i, needle, n) == 0)
            return h + i;
    return NULL;
}

#ifdef TEXT_SSE2
/* Candidates are the positions where both the needle's first and last
 * bytes match; only those are compared in full. */
__attribute__((target("sse2")))
static const char *Find_Sse2(const char *h, size_t length, const char *needle, size_t n)
{
    size_t last = length - n;
    const __m128i first = _mm_set1_epi8(needle[0]);
    const __m128i final = _mm_set1_epi8(needle[n - 1]);
    size_t i = 0;
    for (; i + 32 <= last + 1; i += 32) {
        __m128i a0 = _mm_loadu_si128((const __m128i *)(h + i));
        __m128i b0 = _mm_loadu_si128((const __m128i *)(h + i + n - 1));
        __m128i a1 = _mm_loadu_si128((const __m128i *)(h + i + 16));
        __m128i b1 = _mm_loadu_si128((const __m128i *)(h + i + 16 + n - 1));
        unsigned m0 = (unsigned)_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(a0, first), _mm_cmpeq_epi8(b0, final)));
        unsigned m1 = (unsigned)_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(a1, first), _mm_cmpeq_epi8(b1, final)));
        unsigned mask = m0 | (m1 << 16);
        while (mask) {
            unsigned bit = (unsigned)__builtin_ctz(mask);
            if (n <= 2 || memcmp(h + i + bit + 1, needle + 1, n - 2) == 0)
                return h + i + bit;
            mask &= mask - 1;
        }
    }
    return Find_Bytewise(h + i, length - i, needle, n);
}

__attribute__((target("sse2")))
static const char *Byte_Sse2(const char *h, size_t length, char c)
{
    const __m128i wanted = _mm_set1_epi8(c);
    size_t i = 0;
    for (; i + 16 <= length; i += 16) {
        unsigned mask = (unsigned)_mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_loadu_si128((const __m128i *)(h + i)), wanted));
        if (mask)
            return h + i + __builtin_ctz(mask);
    }
    for (; i < length; i++)
        if (h[i] == c)
            return h + i;
    return NULL;
}

__attribute__((target("sse2")))
static size_t Difference_Sse2(const char *a, const char *b, size_t length)
{
    size_t i = 0;
    for (; i + 32 <= length; i += 32) {
        __m128i e0 = _mm_cmpeq_epi8(_mm_loadu_si128((const __m128i *)(a + i)),
                                    _mm_loadu_si128((const __m128i *)(b + i)));
        __m128i e1 = _mm_cmpeq_epi8(_mm_loadu_si128((const __m128i *)(a + i + 16)),
                                    _mm_loadu_si128((const __m128i *)(b + i + 16)));
        unsigned equal = (unsigned)_mm_movemask_epi8(e0) | ((unsigned)_mm_movemask_epi8(e1) << 16);
        if (equal != 0xFFFFFFFFu)
            return i + (size_t)__builtin_ctz(~equal);
    }
    for (; i < length; i++)
        if (a[i] != b[i])
            return i;
    return length;
}
#endif

const char *TextFind(const char *haystack, size_t length, const char *needle, size_t n)
{
    if (n == 0)
        return haystack;
    if (n > length)
        return NULL;
#ifdef TEXT_SSE2
    if (Text_HasSse2())
        return Find_Sse2(haystack, length, needle, n);
#endif
    return Find_Bytewise(haystack, length, needle, n);
}

static const char *Text_FindByte(const char *h, size_t length, char c)
{
#ifdef TEXT_SSE2
    if (Text_HasSse2())
        return Byte_Sse2(h, length, c);
#endif
    return (const char *)memchr(h, c, length);
}

size_t TextFirstDifference(const char *a, const char *b, size_t length)
{
#ifdef TEXT_SSE2
    if (Text_HasSse2())
        return Difference_Sse2(a, b, length);
#endif
    for (size_t i = 0; i < length; i++)
        if (a[i] != b[i])
            return i;
    return length;
}

void TextLines_Init(TextLines *t, TextRead read, void *context, char *buffer, size_t capacity,
                    size_t limit)
{
    memset(t, 0, sizeof *t);
    t->read = read;
    t->context = context;
    t->buffer = buffer;
    t->capacity = capacity;
    t->limit = limit;
}

/* Moves the unread bytes to the start of the buffer and reads once behind
 * them; the bytes read, 0 at the end, -1 after a failure. */
static int Lines_Refill(TextLines *t)
{
    if (t->atEnd)
        return 0;
    if (t->failed)
        return -1;
    size_t have = t->end - t->start;
    if (t->start > 0) {
        memmove(t->buffer, t->buffer + t->start, have);
        t->start = 0;
        t->end = have;
    }
    if (t->end == t->capacity)
        return 0;       /* full: a piece is taken out first */
    int got = t->read(t->context, t->buffer + t->end, t->capacity - t->end);
    if (got < 0) {
        t->failed = 1;
        return -1;
    }
    if (got == 0)
        t->atEnd = 1;
    t->end += (size_t)got;
    return got;
}

/* Reads until the unread bytes hold a line end within a piece's reach,
 * more than a piece, or all that is left.  0 after a failed read. */
static int Lines_Fill(TextLines *t)
{
    for (;;) {
        size_t have = t->end - t->start;
        size_t reach = have < t->limit + 1 ? have : t->limit + 1;
        if (have > t->limit || Text_FindByte(t->buffer + t->start, reach, '\n'))
            return 1;
        int got = Lines_Refill(t);
        if (got < 0)
            return 0;
        if (got == 0)
            return 1;
    }
}

/* The characters a line of c raw bytes before its LF takes in a text
 * stream, the line end included: a CR before the LF is read with it. */
static size_t Lines_TextLength(const char *s, size_t c)
{
    return c - (c > 0 && s[c - 1] == '\r') + 1;
}

int TextLines_Next(TextLines *t, const char **piece, size_t *length)
{
    if (!Lines_Fill(t))
        return -1;
    size_t have = t->end - t->start;
    if (have == 0)
        return 0;
    char *s = t->buffer + t->start;
    size_t reach = have < t->limit + 1 ? have : t->limit + 1;
    const char *lf = Text_FindByte(s, reach, '\n');
    size_t take, used;
    if (lf && Lines_TextLength(s, (size_t)(lf - s)) <= t->limit) {
        take = Lines_TextLength(s, (size_t)(lf - s)) - 1;
        used = (size_t)(lf - s) + 1;
        if (take > 0 && s[take - 1] == '\r')
            take--;     /* UtilsStripTrailingCRLF takes one CR with the LF */
    } else {
        /* A piece of a longer line, or the last line without a line end. */
        take = used = have < t->limit ? have : t->limit;
    }
    t->start += used;
    t->number++;
    *piece = s;
    *length = take;
    return 1;
}

/* Counts the pieces of the whole lines that end before stop (a buffer
 * position) and moves past them. */
static void Lines_Skip(TextLines *t, size_t stop)
{
    while (t->start < stop) {
        const char *s = t->buffer + t->start;
        const char *lf = Text_FindByte(s, stop - t->start, '\n');
        if (lf == NULL)
            return;
        size_t c = (size_t)(lf - s);
        t->number += (uint32_t)((Lines_TextLength(s, c) + t->limit - 1) / t->limit);
        t->start += c + 1;
    }
}

/* The piece as a C string would hold it: up to its first NUL. */
static size_t Lines_CLength(const char *piece, size_t length)
{
    const char *nul = (const char *)memchr(piece, '\0', length);
    return nul ? (size_t)(nul - piece) : length;
}

static int Lines_PieceMatches(TextLines *t, const TextNeedle *needle, const char *piece, size_t length)
{
    const char *hay = piece;
    if (needle->lower) {
        for (size_t i = 0; i < length; i++)
            t->scratch[i] = (char)needle->lower[(unsigned char)piece[i]];
        hay = t->scratch;
    }
    return TextFind(hay, length, needle->text, needle->length) != NULL;
}

/* The next piece, as a C string of it would end.  Each piece is looked at
 * on its own for a case map, an empty needle and the ends of the file
 * where no whole line is left in the buffer. */
static int Lines_NextPiece(TextLines *t, const char **piece, size_t *length)
{
    int got = TextLines_Next(t, piece, length);
    if (got > 0)
        *length = Lines_CLength(*piece, *length);
    return got;
}

int TextLines_NextMatch(TextLines *t, const TextNeedle *needle, const char **piece, size_t *length)
{
    for (;;) {
        if (needle->lower || needle->length == 0) {
            int got = Lines_NextPiece(t, piece, length);
            if (got <= 0 || Lines_PieceMatches(t, needle, *piece, *length))
                return got;
            continue;
        }
        /* The whole lines in the buffer are searched at once. */
        const char *s = t->buffer + t->start;
        size_t have = t->end - t->start;
        const char *lastLf = NULL;
        for (size_t i = have; i > 0; i--)
            if (s[i - 1] == '\n') {
                lastLf = s + i - 1;
                break;
            }
        if (lastLf == NULL) {
            if (!t->atEnd && have <= t->limit) {
                if (Lines_Refill(t) < 0)
                    return -1;
                if (t->end - t->start > have || t->atEnd)
                    continue;
            }
            int got = Lines_NextPiece(t, piece, length);
            if (got <= 0 || Lines_PieceMatches(t, needle, *piece, *length))
                return got;
            continue;
        }
        size_t whole = (size_t)(lastLf - s) + 1;
        const char *hit = TextFind(s, whole, needle->text, needle->length);
        if (hit == NULL) {
            Lines_Skip(t, t->start + whole);
            if (t->start == t->end || !t->atEnd) {
                if (Lines_Refill(t) < 0)
                    return -1;
            }
            continue;
        }
        Lines_Skip(t, t->start + (size_t)(hit - s));
        int got = Lines_NextPiece(t, piece, length);
        if (got <= 0 || Lines_PieceMatches(t, needle, *piece, *length))
            return got;
    }
}

int64_t TextStreamFind(TextRead read, void *context, char *window, size_t capacity,
                       const TextNeedle *needle)
{
    size_t n = needle->length, carried = 0;
    if (n == 0 || n > capacity)
        return -1;
    while (carried < n - 1) {
        int got = read(context, window + carried, n - 1 - carried);
        if (got < 0)
            return -2;
        if (got == 0)
            return -1;
        carried += (size_t)got;
    }
    int64_t base = 0;       /* the stream offset of window[0] */
    for (;;) {
        int got = read(context, window + carried, capacity - carried);
        if (got < 0)
            return -2;
        if (got == 0)
            return -1;
        size_t total = carried + (size_t)got;
        if (needle->lower)
            for (size_t i = 0; i < total; i++)
                window[i] = (char)needle->lower[(unsigned char)window[i]];
        const char *hit = TextFind(window, total, needle->text, n);
        if (hit)
            return base + (hit - window);
        memmove(window, window + total - (n - 1), n - 1);
        carried = n - 1;
        base += got;
    }
}
