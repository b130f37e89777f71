/*
 * Grep's reading of one file.  A block is searched whole for what every
 * match requires; only a line holding it is cut into its pieces and given
 * to the matcher, and the lines between are counted.  Each piece is seen as
 * a text-mode stream and a 1024-character line buffer show it: a piece
 * spans at most 1023 characters of the line with its line end, the CR of a
 * CR LF is not part of it, and a piece that ends the line loses its LF and
 * one CR before it.
 */
#include <stdlib.h>
#include <string.h>
#include "grepscan.h"
#include "textscan.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#include <emmintrin.h>
#define GREP_SSE2 __attribute__((target("sse2")))
#define GREP_HAVE_SSE2 1
#endif

namespace {

const size_t kBlock = 256 * 1024;   /* one read; the buffer holds two and a terminator */

/* A line at least this long may come in more than one piece: the fast
 * count leaves it to the exact one.  A stretch of 64-byte steps without a
 * newline this long lies inside every line longer than a piece. */
const long kLongLine = 1000;
const long kLongStretch = 13 * 64;

typedef const unsigned char *Bytes;

size_t ScalarCountLines(Bytes p, Bytes end, bool *longLine)
{
    size_t count = 0;
    for (Bytes start = p; p < end; p++) {
        if (*p != '\n')
            continue;
        if (p + 1 - start > kLongLine)
            *longLine = true;
        start = p + 1;
        count++;
    }
    return count;
}

#ifdef GREP_HAVE_SSE2
bool HaveSse2()
{
    static const bool have = [] {
        unsigned a, b, c, d;
        return __get_cpuid(1, &a, &b, &c, &d) && (d & bit_SSE2) != 0;
    }();
    return have;
}

/* Newlines are added up in byte counters, sixty-four bytes a step (the
 * counters are emptied before they can overflow); a step without one
 * lengthens the stretch since the last, which only a long line can make
 * long. */
GREP_SSE2 size_t Sse2CountLines(Bytes p, Bytes end, bool *longLine)
{
    const __m128i newline = _mm_set1_epi8('\n'), zero = _mm_setzero_si128();
    size_t count = 0;
    long stretch = 0;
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
            else if ((stretch += 64) >= kLongStretch)
                *longLine = true;
        }
        __m128i sums = _mm_sad_epu8(counters, zero);
        count += (size_t)_mm_cvtsi128_si32(sums) + (size_t)_mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
    }
    /* What is left is shorter than a step: a long line that reaches into
     * it has left its stretch in the steps. */
    return count + ScalarCountLines(p, end, longLine);
}
#endif

/* The first c in [p, end), or end. */
Bytes FindByte(Bytes p, Bytes end, unsigned char c)
{
    const char wanted = (char)c;
    const char *hit = TextFind((const char *)p, (size_t)(end - p), &wanted, 1);
    return hit ? (Bytes)hit : end;
}

/* Newlines in [p, end); *longLine set (and the count not to be used) when a
 * line may be longer than one piece. */
size_t CountLines(Bytes p, Bytes end, bool *longLine)
{
#ifdef GREP_HAVE_SSE2
    if (HaveSse2())
        return Sse2CountLines(p, end, longLine);
#endif
    return ScalarCountLines(p, end, longLine);
}

Bytes FindLastByte(Bytes p, Bytes end, unsigned char c)
{
    while (end > p)
        if (*--end == c)
            return end;
    return nullptr;
}

bool LiteralAt(const GrepLiteral &literal, const unsigned char *fold, Bytes at)
{
    if (fold == nullptr)
        return memcmp(at, literal.text, literal.length) == 0;
    for (size_t i = 0; i < literal.length; i++)
        if (fold[at[i]] != literal.text[i])
            return false;
    return true;
}

#ifdef GREP_HAVE_SSE2
/* Positions whose first and last bytes can be the literal's are found
 * sixteen at a time; each is then compared whole. */
GREP_SSE2 Bytes Sse2FindLiteral(const GrepLiteral &literal, const unsigned char *fold, Bytes p, Bytes end)
{
    Bytes last = end - literal.length;
    __m128i first0 = _mm_set1_epi8((char)literal.firstVariants[0]);
    __m128i first1 = _mm_set1_epi8((char)literal.firstVariants[literal.firstCount - 1]);
    __m128i last0 = _mm_set1_epi8((char)literal.lastVariants[0]);
    __m128i last1 = _mm_set1_epi8((char)literal.lastVariants[literal.lastCount - 1]);
    for (; last - p >= 15; p += 16) {
        __m128i a = _mm_loadu_si128((const __m128i *)p);
        __m128i b = _mm_loadu_si128((const __m128i *)(p + literal.length - 1));
        __m128i hits = _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(a, first0), _mm_cmpeq_epi8(a, first1)),
                                     _mm_or_si128(_mm_cmpeq_epi8(b, last0), _mm_cmpeq_epi8(b, last1)));
        for (unsigned mask = (unsigned)_mm_movemask_epi8(hits); mask != 0; mask &= mask - 1) {
            Bytes at = p + __builtin_ctz(mask);
            if (LiteralAt(literal, fold, at))
                return at;
        }
    }
    for (; p <= last; p++)
        if (LiteralAt(literal, fold, p))
            return p;
    return end;
}
#endif

/* The first place in [p, end) where the literal stands, or end. */
Bytes FindLiteral(const GrepLiteral &literal, const unsigned char *fold, Bytes p, Bytes end)
{
    if ((size_t)(end - p) < literal.length || literal.firstCount == 0 || literal.lastCount == 0)
        return end;
#ifdef GREP_HAVE_SSE2
    if (HaveSse2() && literal.firstCount > 0 && literal.lastCount > 0)
        return Sse2FindLiteral(literal, fold, p, end);
#endif
    for (Bytes last = end - literal.length; p <= last; p++)
        if (LiteralAt(literal, fold, p))
            return p;
    return end;
}

/* The bytes that fold to c (c alone without a table): up to two, else -1. */
int Variants(const unsigned char *fold, unsigned char c, unsigned char *out)
{
    if (fold == nullptr) {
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

/* The pieces of a line that ends at the newline nl. */
size_t LinePieces(Bytes s, Bytes nl)
{
    size_t content = (size_t)(nl - s);
    if (content > 0 && s[content - 1] == '\r')
        content--;
    return (content + 1 + GREP_PIECE - 1) / GREP_PIECE;
}

/* The pieces of the whole lines in [p, end). */
size_t CountPieces(Bytes p, Bytes end)
{
    bool longLine = false;
    size_t count = CountLines(p, end, &longLine);
    if (!longLine)
        return count;
    count = 0;
    for (Bytes nl; p < end; p = nl + 1) {
        nl = FindByte(p, end, '\n');
        count += LinePieces(p, nl);
    }
    return count;
}

/* Matches one piece of text[0..length) and reports it. */
void Scan_Check(GrepScan *scan, unsigned char *text, size_t length)
{
    unsigned char saved = text[length];
    text[length] = '\0';
    const char *subject = (const char *)text;
    if (scan->lowerLine) {
        memcpy(scan->lowered, text, length + 1);
        scan->lowerLine(scan->lowered);
        subject = scan->lowered;
    } else if (scan->fold) {
        for (size_t i = 0; i < length; i++)
            scan->lowered[i] = (char)scan->fold[text[i]];
        scan->lowered[length] = '\0';
        subject = scan->lowered;
    }
    if (RegexExecute(scan->program, subject, scan->error) &&
        !scan->onMatch(scan->context, scan->line, (const char *)text))
        scan->stopped = true;
    text[length] = saved;
}

/* The rest of a line from s to e (the newline when terminated): its pieces
 * numbered and matched. */
void Scan_Line(GrepScan *scan, unsigned char *s, Bytes e, bool terminated)
{
    size_t content = (size_t)(e - s);
    if (terminated && content > 0 && s[content - 1] == '\r')
        content--;
    size_t total = content + (terminated ? 1 : 0);
    for (size_t from = 0; from < total && !scan->stopped; from += GREP_PIECE) {
        size_t to = from + GREP_PIECE < total ? from + GREP_PIECE : total;
        if (terminated && to == total) {
            to = content;
            if (to > from && s[to - 1] == '\r')
                to--;
        }
        scan->line++;
        Scan_Check(scan, s + from, to - from);
    }
    scan->partial = 0;
}

/* Where the next candidate line lies: the first place at or after p that
 * holds a required literal or a byte a match can begin with; end if none. */
Bytes Scan_Candidate(GrepScan *scan, Bytes p, Bytes end)
{
    if (scan->useSet) {
        while (p < end && !scan->set[*p])
            p++;
        return p;
    }
    Bytes best = end;
    for (int i = 0; i < scan->literalCount; i++) {
        GrepLiteral &literal = scan->literals[i];
        if (literal.next == nullptr || literal.next < p)
            literal.next = FindLiteral(literal, scan->fold, p, end);
        if (literal.next < best)
            best = literal.next;
    }
    return best;
}

/* The whole lines in [p, end). */
void Scan_Lines(GrepScan *scan, unsigned char *p, unsigned char *end)
{
    if (scan->partial > 0) {
        unsigned char *nl = (unsigned char *)FindByte(p, end, '\n');
        Scan_Line(scan, p, nl, true);
        p = nl + 1;
    }
    bool filtered = scan->literalCount > 0 || scan->useSet;
    for (int i = 0; i < scan->literalCount; i++)
        scan->literals[i].next = nullptr;
    while (p < end && !scan->stopped) {
        unsigned char *start = p;
        if (filtered) {
            Bytes hit = Scan_Candidate(scan, p, end);
            if (hit == end) {
                scan->line += (unsigned)CountPieces(p, end);
                return;
            }
            Bytes before = FindLastByte(p, hit, '\n');
            start = before ? p + (before + 1 - p) : p;
            scan->line += (unsigned)CountPieces(p, start);
        }
        unsigned char *nl = start + (FindByte(start, end, '\n') - start);
        Scan_Line(scan, start, nl, true);
        p = nl + 1;
    }
}

}  // namespace

bool GrepScanInit(GrepScan *scan, RegexProgram *program, const unsigned char *fold,
                  GrepLowerFn lowerLine, GrepMatchFn onMatch, void *context, RegexErrorFn error)
{
    memset(scan, 0, sizeof *scan);
    scan->program = program;
    scan->fold = fold;
    scan->lowerLine = fold ? lowerLine : nullptr;
    scan->onMatch = onMatch;
    scan->context = context;
    scan->error = error;
    scan->capacity = 2 * kBlock + 1;
    scan->buffer = (unsigned char *)malloc(scan->capacity);
    if (scan->buffer == nullptr)
        return false;

    /* A lower-casing that is not byte by byte gives no block search. */
    if (scan->lowerLine)
        return true;
    const char *texts[GREP_LITERALS];
    size_t lengths[GREP_LITERALS];
    scan->literalCount = RegexRequiredLiterals(program, texts, lengths, GREP_LITERALS);
    for (int i = 0; i < scan->literalCount; i++) {
        GrepLiteral &literal = scan->literals[i];
        literal.text = (const unsigned char *)texts[i];
        literal.length = lengths[i];
        literal.firstCount = Variants(fold, literal.text[0], literal.firstVariants);
        literal.lastCount = Variants(fold, literal.text[literal.length - 1], literal.lastVariants);
    }
    if (scan->literalCount == 0 && program->firstSetUsable) {
        scan->useSet = true;
        for (unsigned c = 1; c < 256; c++) {
            unsigned folded = fold ? fold[c] : c;
            scan->set[c] = (program->firstSet[folded >> 3] >> (folded & 7)) & 1;
        }
    }
    return true;
}

void GrepScanFree(GrepScan *scan)
{
    free(scan->buffer);
    scan->buffer = nullptr;
}

void GrepScanStart(GrepScan *scan)
{
    scan->held = 0;
    scan->line = 0;
    scan->partial = 0;
    scan->stopped = false;
}

char *GrepScanRoom(GrepScan *scan, size_t *room)
{
    /* What is held has no newline: a line longer than a block gives up
     * its whole pieces, each followed by at least one more character (so
     * that none of them ends in the CR of a CR LF). */
    if (scan->capacity - 1 - scan->held < kBlock) {
        size_t from = 0;
        for (; scan->held - from > GREP_PIECE && !scan->stopped; from += GREP_PIECE) {
            scan->line++;
            Scan_Check(scan, scan->buffer + from, GREP_PIECE);
            scan->partial++;
        }
        memmove(scan->buffer, scan->buffer + from, scan->held - from);
        scan->held -= from;
    }
    *room = scan->capacity - 1 - scan->held;
    return (char *)scan->buffer + scan->held;
}

bool GrepScanFeed(GrepScan *scan, size_t bytes)
{
    unsigned char *fresh = scan->buffer + scan->held;
    size_t length = scan->held + bytes;
    Bytes stop = FindByte(fresh, fresh + bytes, 0x1a);
    bool ended = stop < fresh + bytes;
    if (ended)
        length = (size_t)(stop - scan->buffer);
    Bytes last = FindLastByte(fresh, scan->buffer + length, '\n');
    if (last != nullptr && !scan->stopped) {
        size_t whole = (size_t)(last + 1 - scan->buffer);
        Scan_Lines(scan, scan->buffer, scan->buffer + whole);
        memmove(scan->buffer, scan->buffer + whole, length - whole);
        length -= whole;
    }
    scan->held = length;
    return !ended && !scan->stopped;
}

void GrepScanFinish(GrepScan *scan)
{
    if (!scan->stopped && scan->held > 0)
        Scan_Line(scan, scan->buffer, scan->buffer + scan->held, false);
    scan->held = 0;
}
