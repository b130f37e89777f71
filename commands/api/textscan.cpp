/*
 * Block reading, line pieces and searching for findtext, compare, print
 * and grep.  No windows here: the native build runs these under the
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
    /* Asked once, whichever command thread comes first. */
    static const int known = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("sse2") ? 1 : 0;
    }();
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


/* ---- Counting lines ---- */

static const char *Text_FindLastByte(const char *p, const char *end, char c)
{
    while (end > p)
        if (*--end == c)
            return end;
    return NULL;
}

/* The pieces of the line from s to its LF at nl. */
static size_t Lines_PiecesOf(const char *s, const char *nl, size_t limit)
{
    size_t content = (size_t)(nl - s);
    if (content > 0 && s[content - 1] == '\r')
        content--;
    return (content + 1 + limit - 1) / limit;
}

/* LFs in [p, end); *longLine set when a line there may be longer than one
 * piece (its count is then not to be used). */
static size_t Count_Scalar(const char *p, const char *end, size_t limit, int *longLine)
{
    size_t count = 0;
    for (const char *start = p; p < end; p++) {
        if (*p != '\n')
            continue;
        if ((size_t)(p + 1 - start) > limit)
            *longLine = 1;
        start = p + 1;
        count++;
    }
    return count;
}

#ifdef TEXT_SSE2
/* LFs are added up in byte counters, sixty-four bytes a step (the counters
 * are emptied before they can overflow).  A step without one lengthens the
 * stretch since the last; every line longer than a piece holds a stretch
 * of steps this long, even where it runs into the last bytes, which are
 * counted one by one. */
__attribute__((target("sse2")))
static size_t Count_Sse2(const char *p, const char *end, size_t longStretch, int *longLine)
{
    const __m128i newline = _mm_set1_epi8('\n'), zero = _mm_setzero_si128();
    size_t count = 0, stretch = 0;
    while (end - p >= 64) {
        __m128i counters = zero;
        for (int step = 0; step < 63 && end - p >= 64; step++, p += 64) {
            __m128i e0 = _mm_cmpeq_epi8(_mm_loadu_si128((const __m128i *)p), newline);
            __m128i e1 = _mm_cmpeq_epi8(_mm_loadu_si128((const __m128i *)(p + 16)), newline);
            __m128i e2 = _mm_cmpeq_epi8(_mm_loadu_si128((const __m128i *)(p + 32)), newline);
            __m128i e3 = _mm_cmpeq_epi8(_mm_loadu_si128((const __m128i *)(p + 48)), newline);
            counters = _mm_sub_epi8(counters, _mm_add_epi8(_mm_add_epi8(e0, e1), _mm_add_epi8(e2, e3)));
            if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(e0, e1), _mm_or_si128(e2, e3))) != 0)
                stretch = 0;
            else if ((stretch += 64) >= longStretch)
                *longLine = 1;
        }
        __m128i sums = _mm_sad_epu8(counters, zero);
        count += (size_t)_mm_cvtsi128_si32(sums) + (size_t)_mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
    }
    int ignored = 0;
    return count + Count_Scalar(p, end, (size_t)-1, &ignored);
}
#endif

/* The pieces of the whole lines in [p, end), which begins a line. */
static size_t Lines_CountPieces(const char *p, const char *end, size_t limit)
{
    int longLine = 0;
    size_t count;
#ifdef TEXT_SSE2
    /* A line of limit characters or more before its LF holds at least
     * this many whole steps, however it lies against them, even when its
     * last 63 bytes are counted one by one. */
    size_t steps = limit >= 63 ? (limit - 63) / 64 : 0;
    if (steps >= 2 && Text_HasSse2())
        count = Count_Sse2(p, end, (steps - 1) * 64, &longLine);
    else
#endif
        count = Count_Scalar(p, end, limit, &longLine);
    if (!longLine)
        return count;
    count = 0;
    for (const char *nl; p < end; p = nl + 1) {
        nl = Text_FindByte(p, (size_t)(end - p), '\n');
        count += Lines_PiecesOf(p, nl, limit);
    }
    return count;
}

/* ---- Literals ---- */

/* The bytes that the map takes to c (c alone without a map): up to two,
 * else -1. */
static int Literal_Variants(const unsigned char *fold, unsigned char c, unsigned char *out)
{
    if (fold == NULL) {
        out[0] = c;
        return 1;
    }
    int count = 0;
    for (unsigned b = 1; b < 256; b++) {
        if (fold[b] != c)
            continue;
        if (count == 2)
            return -1;
        out[count++] = (unsigned char)b;
    }
    return count;
}

static int Literal_At(const TextLiteral *literal, const unsigned char *fold, const unsigned char *at)
{
    for (size_t i = 0; i < literal->length; i++)
        if (fold[at[i]] != literal->text[i])
            return 0;
    return 1;
}

#ifdef TEXT_SSE2
/* Positions whose first and last bytes can be the literal's are found
 * sixteen at a time; each is then compared whole. */
__attribute__((target("sse2")))
static const char *Literal_FindSse2(const TextLiteral *literal, const unsigned char *fold,
                                    const char *p, const char *end)
{
    const char *last = end - literal->length;
    __m128i first0 = _mm_set1_epi8((char)literal->firstVariants[0]);
    __m128i first1 = _mm_set1_epi8((char)literal->firstVariants[literal->firstCount - 1]);
    __m128i last0 = _mm_set1_epi8((char)literal->lastVariants[0]);
    __m128i last1 = _mm_set1_epi8((char)literal->lastVariants[literal->lastCount - 1]);
    for (; last - p >= 15; p += 16) {
        __m128i a = _mm_loadu_si128((const __m128i *)p);
        __m128i b = _mm_loadu_si128((const __m128i *)(p + literal->length - 1));
        __m128i hits = _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(a, first0), _mm_cmpeq_epi8(a, first1)),
                                     _mm_or_si128(_mm_cmpeq_epi8(b, last0), _mm_cmpeq_epi8(b, last1)));
        for (unsigned mask = (unsigned)_mm_movemask_epi8(hits); mask != 0; mask &= mask - 1) {
            const char *at = p + __builtin_ctz(mask);
            if (Literal_At(literal, fold, (const unsigned char *)at))
                return at;
        }
    }
    for (; p <= last; p++)
        if (Literal_At(literal, fold, (const unsigned char *)p))
            return p;
    return end;
}
#endif

/* The first place in [p, end) where the literal stands, or end. */
static const char *Literal_Find(const TextLiteral *literal, const unsigned char *fold, const char *p,
                                const char *end)
{
    if ((size_t)(end - p) < literal->length || literal->firstCount == 0 || literal->lastCount == 0)
        return end;
    if (fold == NULL) {
        const char *hit = TextFind(p, (size_t)(end - p), (const char *)literal->text, literal->length);
        return hit ? hit : end;
    }
#ifdef TEXT_SSE2
    if (literal->firstCount > 0 && literal->lastCount > 0 && Text_HasSse2())
        return Literal_FindSse2(literal, fold, p, end);
#endif
    for (const char *last = end - literal->length; p <= last; p++)
        if (Literal_At(literal, fold, (const unsigned char *)p))
            return p;
    return end;
}

void TextFilter_Init(TextFilter *f, const unsigned char *fold)
{
    memset(f, 0, sizeof *f);
    f->fold = fold;
}

int TextFilter_AddLiteral(TextFilter *f, const char *text, size_t length)
{
    if (f->literalCount == TEXT_LITERALS || length == 0)
        return 0;
    TextLiteral *literal = &f->literals[f->literalCount++];
    literal->text = (const unsigned char *)text;
    literal->length = length;
    literal->firstCount = Literal_Variants(f->fold, literal->text[0], literal->firstVariants);
    literal->lastCount = Literal_Variants(f->fold, literal->text[length - 1], literal->lastVariants);
    return 1;
}

/* ---- Reading ---- */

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
 * them (in text mode up to a Ctrl-Z, which ends the file); the bytes
 * taken, 0 at the end or when the buffer is full, -1 after a failure. */
static int Lines_Refill(TextLines *t)
{
    if (t->atEnd)
        return 0;
    if (t->failed)
        return -1;
    size_t have = t->end - t->start;
    if (t->start > 0) {
        memmove(t->buffer, t->buffer + t->start, have);
        t->whole = t->whole > t->start ? t->whole - t->start : 0;
        t->searchedTo = 0;
        t->start = 0;
        t->end = have;
    }
    if (t->end == t->capacity)
        return 0;       /* full: a piece is taken out first */
    char *fresh = t->buffer + t->end;
    int got = t->read(t->context, fresh, t->capacity - t->end);
    if (got < 0) {
        t->failed = 1;
        return -1;
    }
    if (got == 0)
        t->atEnd = 1;
    if (got > 0 && t->ctrlZEnds) {
        const char *stop = Text_FindByte(fresh, (size_t)got, '\x1a');
        if (stop) {
            got = (int)(stop - fresh);
            t->atEnd = 1;
        }
    }
    t->end += (size_t)got;
    const char *lf = Text_FindLastByte(fresh, t->buffer + t->end, '\n');
    if (lf)
        t->whole = (size_t)(lf - t->buffer) + 1;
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

/* Hands out the next piece of what is held (at least one byte, filled as
 * Lines_Fill leaves it); the bytes it used, its line end included. */
static size_t Lines_Piece(TextLines *t, const char **piece, size_t *length)
{
    size_t have = t->end - t->start;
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
    return used;
}

int TextLines_Next(TextLines *t, const char **piece, size_t *length)
{
    if (!Lines_Fill(t))
        return -1;
    if (t->end == t->start)
        return 0;
    Lines_Piece(t, piece, length);
    return 1;
}

/* Where the next line worth a look lies: the first place in [p, end) that
 * holds a literal or a byte of the set; end if none.  The literals' hits
 * are kept until the bytes held move, so each is searched for once a
 * block. */
static size_t Lines_Candidate(TextLines *t, const TextFilter *f, size_t p, size_t end)
{
    const char *b = t->buffer;
    if (f->useSet) {
        while (p < end && !f->set[(unsigned char)b[p]])
            p++;
        return p;
    }
    int known = t->searchedTo == end;
    size_t best = end;
    for (int i = 0; i < f->literalCount; i++) {
        if (!known || t->hits[i] < p)
            t->hits[i] = (size_t)(Literal_Find(&f->literals[i], f->fold, b + p, b + end) - b);
        if (t->hits[i] < best)
            best = t->hits[i];
    }
    t->searchedTo = end;
    return best;
}

int TextLines_NextCandidate(TextLines *t, const TextFilter *f, const char **piece, size_t *length)
{
    if (f->literalCount == 0 && !f->useSet)
        return TextLines_Next(t, piece, length);
    for (;;) {
        if (t->pending > 0) {
            /* The whole line, its LF included, is held. */
            t->pending -= Lines_Piece(t, piece, length);
            return 1;
        }
        size_t whole = t->whole > t->start ? t->whole : t->start;
        if (whole == t->start) {
            /* No whole line held: read on while there is room; a line
             * longer than the buffer, and the last one without a line end,
             * are handed out as they are. */
            if (!t->atEnd && (t->start > 0 || t->end < t->capacity)) {
                if (Lines_Refill(t) < 0)
                    return -1;
                continue;
            }
            return TextLines_Next(t, piece, length);
        }
        size_t hit = Lines_Candidate(t, f, t->start, whole);
        const char *s = t->buffer + t->start;
        if (hit == whole) {
            t->number += (uint32_t)Lines_CountPieces(s, t->buffer + whole, t->limit);
            t->start = whole;
            continue;
        }
        const char *before = Text_FindLastByte(s, t->buffer + hit, '\n');
        const char *line = before ? before + 1 : s;
        t->number += (uint32_t)Lines_CountPieces(s, line, t->limit);
        t->start = (size_t)(line - t->buffer);
        const char *lf = Text_FindByte(line, (size_t)(t->buffer + whole - line), '\n');
        t->pending = (size_t)(lf - line) + 1;
    }
}

/* Whether the piece holds one of the filter's literals (any piece when it
 * has none). */
static int Filter_Holds(const TextFilter *f, const char *piece, size_t length)
{
    if (f->literalCount == 0)
        return 1;
    for (int i = 0; i < f->literalCount; i++)
        if (Literal_Find(&f->literals[i], f->fold, piece, piece + length) != piece + length)
            return 1;
    return 0;
}

int TextLines_NextMatch(TextLines *t, const TextFilter *f, const char **piece, size_t *length)
{
    for (;;) {
        int got = TextLines_NextCandidate(t, f, piece, length);
        if (got <= 0)
            return got;
        const char *nul = (const char *)memchr(*piece, '\0', *length);
        if (nul)
            *length = (size_t)(nul - *piece);
        if (Filter_Holds(f, *piece, *length))
            return 1;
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
