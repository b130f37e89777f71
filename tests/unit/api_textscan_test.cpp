/*
 * Tests line reading, line filtering, stream search and byte comparison by holding fast code to
 * slow, simple models. A Source feeds text through Source_Read in chosen read sizes; ReadPieces
 * and FindMatches drive the reader over it, while ModelPieces and ModelMatches work out the same
 * answer from the whole text at once. Tables pin down the known edge cases, for reader and model
 * alike, and random texts then compare the two. The generators have fixed seeds, so a failing
 * round comes back on the next run.
 */
#include <gtest/gtest.h>
#include <string.h>
#include <random>
#include <string>
#include <vector>
#include "textscan.h"

/* A source that hands out its text in reads of the sizes given in turn. */
struct Source {
    std::string text;
    // When empty, each read gives as much as is asked for.
    std::vector<size_t> sizes;
    // at is the next byte to hand out; turn counts the reads and picks the size, starting over
    // after the last. The helpers take a Source by value, so each run begins at the start of the
    // text.
    size_t at = 0, turn = 0;
    bool failAtEnd = false;
};

static int Source_Read(void *context, char *buffer, size_t size)
{
    Source *s = (Source *)context;
    // The failure comes only after all the text has been delivered, in place of the 0 that means
    // the end.
    if (s->at == s->text.size())
        return s->failAtEnd ? -1 : 0;
    size_t n = s->sizes.empty() ? size : s->sizes[s->turn++ % s->sizes.size()];
    // Cut to the room offered and to what is left: five bytes with sizes 1, 2, 3 arrive as 1, 2
    // and 2 when there is room.
    n = std::min(std::min(n, size), s->text.size() - s->at);
    memcpy(buffer, s->text.data() + s->at, n);
    s->at += n;
    return (int)n;
}

/* What fgets on a text stream gives, piece by piece, as a C string after
 * UtilsStripTrailingCRLF: the model the reader must match.  In text mode
 * a Ctrl-Z ends the stream. */
static std::vector<std::string> ModelPieces(const std::string &raw, size_t limit, bool ctrlZ = false)
{
    std::string text;
    // Drops only a CR directly before an LF, as text mode does. "a\r\r\n" becomes "a\r\n" here and
    // loses its second CR in the stripping below.
    for (size_t i = 0; i < raw.size() && !(ctrlZ && raw[i] == '\x1a'); i++)
        if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n'))
            text += raw[i];
    std::vector<std::string> pieces;
    for (size_t at = 0; at < text.size();) {
        size_t end = at;
        // The line feed counts towards the limit, as it does for fgets. With limit 7, "abcdefg\n"
        // fills a piece with its letters, and the line feed left over makes a second, empty piece.
        while (end < text.size() && end - at < limit && text[end] != '\n')
            end++;
        if (end < text.size() && end - at < limit && text[end] == '\n')
            end++;
        std::string piece = text.substr(at, end - at);
        at = end;
        // The cut at the first NUL comes before the line end is stripped. In "a\r\0\n" it takes
        // the line feed away, so the CR is no longer part of a line end and stays.
        piece = piece.substr(0, strlen(piece.c_str()));
        if (!piece.empty() && piece.back() == '\n') {
            piece.pop_back();
            if (!piece.empty() && piece.back() == '\r')
                piece.pop_back();
        }
        pieces.push_back(piece);
    }
    return pieces;
}

static std::vector<std::string> ReadPieces(Source source, size_t limit, size_t capacity, bool ctrlZ = false)
{
    // Callers give at least twice the limit as capacity; new tests should keep to that.
    std::vector<char> buffer(capacity);
    TextLines t;
    TextLines_Init(&t, Source_Read, &source, buffer.data(), capacity, limit);
    t.ctrlZEnds = ctrlZ;
    std::vector<std::string> pieces;
    const char *piece;
    size_t length;
    while (TextLines_Next(&t, &piece, &length) > 0) {
        std::string p(piece, length);
        // Cut at the first NUL, as the model cuts its pieces.
        pieces.push_back(p.substr(0, strlen(p.c_str())));
        // Numbers count pieces, not lines: with limit 7, "abcdefghij" gives numbers 1 and 2.
        EXPECT_EQ(t.number, pieces.size());
    }
    return pieces;
}

struct Match {
    // The number of the piece, counted from 1.
    uint32_t line;
    std::string text;
    bool operator==(const Match &o) const { return line == o.line && text == o.text; }
};

// GoogleTest finds this by argument lookup and prints a Match as "3:text" instead of raw bytes.
static void PrintTo(const Match &m, std::ostream *os) { *os << m.line << ":" << m.text; }

/* What a filter looks for, and how the file is read. */
struct Looking {
    std::vector<std::string> literals;
    // A table of 256 entries that maps each byte of the text before the compare, or null for an
    // exact one. The literals are not mapped by the model, so with a table they must be given in
    // lower case.
    const unsigned char *lower = nullptr;
    std::string set;        /* instead of literals: raw bytes, one of which a line must hold */
    bool ctrlZ = false;
};

/* The pieces that hold what is looked for, as the reader hands them out:
 * a set's candidates are sifted here, as grep's matcher sifts them. */
static std::vector<Match> FindMatches(Source source, const Looking &looking, size_t limit, size_t capacity)
{
    std::vector<char> buffer(capacity);
    TextLines t;
    TextLines_Init(&t, Source_Read, &source, buffer.data(), capacity, limit);
    t.ctrlZEnds = looking.ctrlZ;
    TextFilter filter;
    TextFilter_Init(&filter, looking.lower);
    for (const std::string &literal : looking.literals)
        TextFilter_AddLiteral(&filter, literal.data(), literal.size());
    // A set replaces the literals: each of its bytes is marked in a table indexed by byte value,
    // hence the unsigned cast.
    if (!looking.set.empty()) {
        filter.useSet = 1;
        for (char c : looking.set)
            filter.set[(unsigned char)c] = 1;
    }
    std::vector<Match> found;
    const char *piece;
    size_t length;
    // Here the piece is taken at the length the reader reports, without a cut, so the comparison
    // with the model also demands that this length stops before a NUL.
    if (looking.set.empty()) {
        while (TextLines_NextMatch(&t, &filter, &piece, &length) > 0)
            found.push_back({ t.number, std::string(piece, length) });
        return found;
    }
    // A candidate need not hold a byte of the set, so each is searched again. The strnlen cut
    // comes first, because a byte behind a NUL does not count.
    while (TextLines_NextCandidate(&t, &filter, &piece, &length) > 0) {
        std::string text(piece, strnlen(piece, length));
        if (text.find_first_of(looking.set) != std::string::npos)
            found.push_back({ t.number, text });
    }
    return found;
}

// Shorthand for a single literal.
static std::vector<Match> FindMatches(Source source, const std::string &needle, size_t limit,
                                      size_t capacity, const unsigned char *lower = nullptr)
{
    Looking looking;
    looking.literals = { needle };
    looking.lower = lower;
    return FindMatches(source, looking, limit, capacity);
}

static std::vector<Match> ModelMatches(const std::string &raw, const Looking &looking, size_t limit)
{
    std::vector<Match> found;
    std::vector<std::string> pieces = ModelPieces(raw, limit, looking.ctrlZ);
    for (size_t i = 0; i < pieces.size(); i++) {
        std::string mapped = pieces[i];
        if (looking.lower)
            for (char &c : mapped)
                c = (char)looking.lower[(unsigned char)c];
        // With neither set nor literals, each piece holds. A set is looked up in the unmapped
        // text, while the literals below are looked up in the mapped one.
        bool holds = looking.set.empty() ? looking.literals.empty() : pieces[i].find_first_of(looking.set) != std::string::npos;
        for (const std::string &literal : looking.literals)
            holds = holds || mapped.find(literal) != std::string::npos;
        if (holds)
            found.push_back({ (uint32_t)i + 1, pieces[i] });
    }
    return found;
}

static std::vector<Match> ModelMatches(const std::string &raw, const std::string &needle, size_t limit)
{
    Looking looking;
    looking.literals = { needle };
    return ModelMatches(raw, looking, limit);
}

TEST(FindtextLines, LineEndsAndLongLinesAsATextStreamReadsThem)
{
    struct Case {
        const char *name;
        std::string raw;
        std::vector<std::string> pieces;
        bool ctrlZ = false;     /* text mode */
    };
    // Limit 7 with a buffer of 16. The NUL row gives its length, as a plain C string would end at
    // the NUL, and the literals are split after \x1a because a following "abc" would be read as
    // more hex digits.
    const Case cases[] = {
        { "CrLfAndLf", "one\r\ntwo\nthree", { "one", "two", "three" } },
        { "LoneCrStays", "a\rb\r\n", { "a\rb" } },
        { "CrCrLfLosesBoth", "a\r\r\n", { "a" } },
        { "EmptyLines", "\r\n\n\r\n", { "", "", "" } },
        { "LongLineContinues", "abcdefghij\n", { "abcdefg", "hij" } },
        { "ExactlyAPieceThenItsLineEnd", "abcdefg\r\n", { "abcdefg", "" } },
        { "OneShortOfAPiece", "abcdef\r\n", { "abcdef" } },
        { "NulEndsTheText", std::string("ab\0cd\n", 6), { "ab" } },
        { "EmptyFile", "", {} },
        { "CtrlZEndsATextStream", "one\r\ntwo\x1a" "three\r\n", { "one", "two" }, true },
        { "CtrlZAfterACrKeepsTheCr", "a\r\x1a\nb", { "a\r" }, true },
        { "CtrlZFirstLeavesNothing", "\x1a" "abc\n", {}, true },
        { "CtrlZIsACharacterOutsideTextMode", "a\x1a" "b\n\x1a", { "a\x1a" "b", "\x1a" } },
    };
    for (const Case &c : cases) {
        Source whole = { c.raw, {} };
        EXPECT_EQ(ReadPieces(whole, 7, 16, c.ctrlZ), c.pieces) << c.name;
        EXPECT_EQ(ModelPieces(c.raw, 7, c.ctrlZ), c.pieces) << c.name << " (model)";
        // Small reads put CR and LF into different reads, so the reader must remember a CR at the
        // end of what it has.
        Source dribble = { c.raw, { 1, 2, 3 } };
        EXPECT_EQ(ReadPieces(dribble, 7, 16, c.ctrlZ), c.pieces) << c.name << " in small reads";
    }
}

TEST(FindtextLines, MatchesAgreeWithSearchingEveryLine)
{
    std::mt19937 random(1234);
    // Letters and line feeds are listed twice to be drawn more often, which keeps lines short and
    // matches frequent.
    const char alphabet[] = { 'a', 'b', 'b', 'a', '\r', '\n', '\n', '\0', 'c' };
    for (int round = 0; round < 400; round++) {
        std::string raw;
        size_t length = random() % 200;
        for (size_t i = 0; i < length; i++)
            raw += alphabet[random() % sizeof alphabet];
        // The empty needle is found in each piece, so that run compares all pieces with their
        // numbers.
        for (const char *needle : { "ab", "a", "bab", "abba", "" }) {
            size_t limit = 3 + random() % 9;
            // The smallest buffer holds just two pieces, which forces frequent refills.
            size_t capacity = 2 * limit + random() % 20;
            // Sizes start at 1, since a read of 0 would be taken for the end of the text.
            Source source = { raw, { 1 + random() % 30, 1 + random() % 7 } };
            ASSERT_EQ(FindMatches(source, needle, limit, capacity), ModelMatches(raw, needle, limit))
                << "round " << round << " needle '" << needle << "' limit " << limit;
        }
    }
}

/* Lines around the piece limit and several pieces long, mostly of a byte
 * that nothing looks for, so that long runs of lines are only counted:
 * the limits from 191 up count sixteen bytes at a time. */
TEST(FindtextLines, FilteredReadingAgreesWithEveryPieceAroundThePieceLimit)
{
    std::mt19937 random(4321);
    unsigned char lower[256];
    for (int i = 0; i < 256; i++)
        lower[i] = (unsigned char)(i >= 'A' && i <= 'Z' ? i + 32 : i);
    const char alphabet[] = { 'a', 'b', 'A', 'B', 'c', '\r', '\0', '\x1a' };
    const size_t limits[] = { 3, 5, 8, 191, 200, 255, 256, 300 };
    // "\n" is listed twice and so ends half the lines on average.
    const char *ends[] = { "\n", "\r\n", "\r\r\n", "\n" };
    std::vector<Looking> lookings(6);
    lookings[0].literals = { "ab" };
    lookings[1].literals = { "ab", "c" };
    lookings[1].lower = lower;
    lookings[2].literals = { "bA", "abab", "c", "Bc" };
    lookings[3].literals = { "a" };
    lookings[3].lower = lower;
    // Holds Ctrl-Z itself: outside text mode it can be found, while in text mode it ends the
    // stream before it can match.
    lookings[4].set = "c\x1a";
    lookings[5].set = "B";
    for (int round = 0; round < 300; round++) {
        size_t limit = limits[random() % 8];
        std::string raw;
        for (size_t lines = random() % 12; lines > 0; lines--) {
            // Lengths on both sides of the limit, then several pieces long. For limit 191 they are
            // 0, 1, 189 to 192, 382, 573 to 763, and anything up to 763.
            const size_t lengths[] = { 0, 1, limit - 2, limit - 1, limit, limit + 1, 2 * limit,
                                       3 * limit + random() % limit, random() % (4 * limit) };
            size_t length = lengths[random() % 9];
            for (size_t i = 0; i < length; i++)
                raw += random() % 40 == 0 ? alphabet[random() % sizeof alphabet] : 'x';
            raw += ends[random() % 4];
        }
        if (random() % 2)
            raw += std::string(random() % (2 * limit), 'x');    /* a last line without a line end */
        size_t capacity = 2 * limit + random() % (3 * limit);
        // All six filters run over the same text, limit and capacity, so a failure in just one of
        // them points at its kind of filter.
        for (Looking &looking : lookings) {
            looking.ctrlZ = random() % 2;
            Source source = { raw, { 1 + random() % (2 * limit), 1 + random() % 7, 4096 } };
            ASSERT_EQ(FindMatches(source, looking, limit, capacity), ModelMatches(raw, looking, limit))
                << "round " << round << " limit " << limit << " capacity " << capacity << " looking for "
                << (looking.set.empty() ? looking.literals[0] : looking.set) << (looking.ctrlZ ? " in text mode" : "");
        }
    }
}

TEST(FindtextLines, ACaseMapFindsEveryCase)
{
    unsigned char lower[256];
    for (int i = 0; i < 256; i++)
        lower[i] = (unsigned char)(i >= 'A' && i <= 'Z' ? i + 32 : i);
    Source source = { "say Hello\nHELLO there\nhelo\nhello\n", {} };
    std::vector<Match> expected = { { 1, "say Hello" }, { 2, "HELLO there" }, { 4, "hello" } };
    EXPECT_EQ(FindMatches(source, "hello", 16383, 32768, lower), expected);
    // Without a table the compare is exact, so only the first line matches.
    EXPECT_EQ(FindMatches(source, "Hello", 16383, 32768), std::vector<Match>({ { 1, "say Hello" } }));
}

TEST(FindtextLines, AFailedReadIsReported)
{
    // The reader meets the failure while it looks for the end of "two". It must report -1 and not
    // hand out the unfinished piece as a last line.
    Source source = { "one\ntwo", {} };
    source.failAtEnd = true;
    std::vector<char> buffer(64);
    TextLines t;
    TextLines_Init(&t, Source_Read, &source, buffer.data(), buffer.size(), 16);
    const char *piece;
    size_t length;
    EXPECT_EQ(TextLines_Next(&t, &piece, &length), 1);
    EXPECT_EQ(TextLines_Next(&t, &piece, &length), -1);
}

// Returns the offset of the first match, -1 when there is none and -2 when a read fails. The
// window is the whole buffer the search may use.
static int64_t StreamFind(const std::string &text, const std::string &needle, size_t window,
                          std::vector<size_t> sizes = {})
{
    Source source = { text, sizes };
    std::vector<char> buffer(window);
    TextNeedle n = { needle.data(), needle.size(), nullptr };
    return TextStreamFind(Source_Read, &source, buffer.data(), window, &n);
}

TEST(FindtextStream, FindsTheFirstOccurrenceAcrossReads)
{
    std::mt19937 random(99);
    for (int round = 0; round < 300; round++) {
        std::string text;
        size_t length = random() % 300;
        // Three letters make partial matches common, which tests the restart after a failed one.
        for (size_t i = 0; i < length; i++)
            text += "abc"[random() % 3];
        std::string needle;
        for (size_t i = 0, n = 1 + random() % 5; i < n; i++)
            needle += "abc"[random() % 3];
        size_t found = text.find(needle);
        int64_t expected = found == std::string::npos ? -1 : (int64_t)found;
        // Can be exactly the needle's length, the tightest window used here.
        size_t window = needle.size() + random() % 20;
        ASSERT_EQ(StreamFind(text, needle, window), expected) << text << " / " << needle;
        // Reads of 1 and 3 bytes spread most needles over several reads.
        ASSERT_EQ(StreamFind(text, needle, window, { 1, 3 }), expected) << text << " / " << needle;
    }
}

TEST(FindtextStream, ShortStreamsAndFailures)
{
    EXPECT_EQ(StreamFind("M", "MZ", 16384), -1) << "shorter than the text";
    EXPECT_EQ(StreamFind("MZ", "MZ", 16384), 0);
    EXPECT_EQ(StreamFind("", "M", 16384), -1);
    // The needle starts at 16382, so two of its letters end the first window and four lie beyond
    // it.
    std::string spanning(16384 - 2, 'x');
    spanning += "NEEDLE";
    EXPECT_EQ(StreamFind(spanning, "NEEDLE", 16384), 16382) << "across the window's edge";
    Source failing = { "abc", {} };
    failing.failAtEnd = true;
    std::vector<char> buffer(16);
    TextNeedle n = { "zz", 2, nullptr };
    // A failed read must not pass for "not found", which is -1.
    EXPECT_EQ(TextStreamFind(Source_Read, &failing, buffer.data(), buffer.size(), &n), -2);
}

TEST(CompareDifference, FirstDifferingByte)
{
    std::string a(1000, 'q');
    // The first and last byte, and both sides of the 16 and 32 byte marks.
    for (size_t at : { (size_t)0, (size_t)15, (size_t)16, (size_t)31, (size_t)32, (size_t)999 }) {
        std::string b = a;
        b[at] = 'r';
        EXPECT_EQ(TextFirstDifference(a.data(), b.data(), a.size()), at);
        // Starts one byte later, so at least one of the two runs is not aligned. Offset 16 becomes
        // 15, and a difference at 0 is left out, which makes the rest equal and gives the length,
        // 999.
        EXPECT_EQ(TextFirstDifference(a.data() + 1, b.data() + 1, a.size() - 1), at == 0 ? 999 : at - 1);
    }
    EXPECT_EQ(TextFirstDifference(a.data(), a.data(), a.size()), a.size());
}
