#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include "displaybuf_fill.h"

/* Storage of exactly the asked size, so that the sanitizers see every
 * byte written past it; growth can be refused. */
struct Storage {
    bool refuse = false;
    int grown = 0;
};

static char *Storage_Grow(void *context, char *text, size_t capacity)
{
    Storage *s = (Storage *)context;
    if (s->refuse)
        return nullptr;
    s->grown++;
    return (char *)realloc(text, capacity);
}

/* A text of length characters in storage of capacity bytes. */
struct Filled {
    DisplayText t;
    Storage storage;
    Filled(size_t length, size_t capacity)
    {
        t.text = (char *)malloc(capacity);
        memset(t.text, 'a', length);
        t.text[length] = '\0';
        t.length = length;
        t.capacity = capacity;
    }
    ~Filled() { free(t.text); }
    int Append(const std::string &add) { return DisplayText_Append(&t, add.c_str(), Storage_Grow, &storage); }
    bool EndsWithNotice() const
    {
        size_t n = strlen(t.text);
        return n >= DISPLAY_NOTICE_LENGTH && strcmp(t.text + n - DISPLAY_NOTICE_LENGTH, displayFullNotice) == 0;
    }
};

struct AppendCase {
    const char *name;
    size_t length, capacity, added;
    bool refuse;            /* growth fails */
    int result;
    size_t textAfter;       /* strlen of the text afterwards */
    size_t lengthAfter;
    bool notice;
};

static void PrintTo(const AppendCase &c, std::ostream *os)
{
    *os << c.name;
}

class DisplayTextAppend : public testing::TestWithParam<AppendCase> {};

TEST_P(DisplayTextAppend, AddsGrowsOrSealsWithTheNotice)
{
    const AppendCase &c = GetParam();
    Filled f(c.length, c.capacity);
    f.storage.refuse = c.refuse;
    EXPECT_EQ(f.Append(std::string(c.added, 'b')), c.result);
    EXPECT_EQ(strlen(f.t.text), c.textAfter);
    EXPECT_EQ(f.t.length, c.lengthAfter);
    EXPECT_EQ(f.EndsWithNotice(), c.notice);
    EXPECT_LT(strlen(f.t.text), f.t.capacity) << "text and terminator within the storage";
    if (c.result == 0) {
        EXPECT_EQ(f.Append("x"), 0) << "nothing after the notice";
    }
}

const size_t L = DISPLAY_LIMIT;

INSTANTIATE_TEST_SUITE_P(Table, DisplayTextAppend, testing::Values(
    AppendCase{ "FitsWithoutGrowing", 100, 32768, 200, false, 1, 300, 300, false },
    AppendCase{ "OneByteShortOfTheTerminatorGrows", 32000, 32768, 768, false, 1, 32768, 32768, false },
    AppendCase{ "GrowsByTheTextWhenLarger", 0, 32768, 100000, false, 1, 100000, 100000, false },
    AppendCase{ "LastCharacterBelowTheLimit", L - 101, L, 100, false, 1, L - 1, L - 1, false },
    AppendCase{ "ReachingTheLimitOverflows", L - 100, L, 100, false, 0, L - 100 + 39, L, true },
    AppendCase{ "NoticeAfterTheTextWhenItFits", 1000, 32768, L, false, 0, 1039, L, true },
    AppendCase{ "NoticeOverTheLastTextNearTheLimit", L - 20, L, 50, false, 0, L - 1, L, true },
    AppendCase{ "NoticeGrowsTheStorageToFit", 32750, 32768, L, false, 0, 32750 + 39, L, true },
    AppendCase{ "NoticeWithinTheStorageWhenItCannotGrow", 32750, 32768, L, true, 0, 32767, L, true },
    AppendCase{ "GrowthRefusedSealsAtTheEnd", 32000, 32768, 1000, true, 0, 32039, L, true },
    AppendCase{ "GrowthRefusedNearTheEndSealsWithin", 32760, 32768, 1000, true, 0, 32767, L, true },
    AppendCase{ "FullRefusesEvenEmptyText", L, L + 1, 0, false, 0, L, L, false }),
    [](const testing::TestParamInfo<AppendCase> &info) { return std::string(info.param.name); });

TEST(DisplayTextAppend, KeepsTheTextBeforeTheNotice)
{
    Filled f(0, DISPLAY_FIRST_CAPACITY);
    std::string expected, line(999, 'x');
    line += '\n';
    while (f.Append(line) == 1)
        expected += line;
    EXPECT_EQ(expected.size(), 262000u);
    EXPECT_EQ(std::string(f.t.text), expected + displayFullNotice);
    EXPECT_GT(f.storage.grown, 0);
}

TEST(DisplayTextCut, OverlongTextEndsWithTheNoticeAtTheLimit)
{
    Filled f(L + 10, L + 11);
    DisplayText_Cut(&f.t);
    EXPECT_EQ(strlen(f.t.text), L - 1);
    EXPECT_TRUE(f.EndsWithNotice());
    Filled within(500, 1000);
    DisplayText_Cut(&within.t);
    EXPECT_EQ(strlen(within.t.text), 500u);
    EXPECT_EQ(within.t.length, 500u);
}

struct CascadeCase {
    const char *name;
    DisplayRect from;
    int left, top;
};

class DisplayRectCascade : public testing::TestWithParam<CascadeCase> {};

TEST_P(DisplayRectCascade, StepsOrWrapsToTheCorner)
{
    const CascadeCase &c = GetParam();
    DisplayRect r = DisplayRect_Cascade(c.from, 18, 18, 1280, 1024);
    EXPECT_EQ(r.left, c.left);
    EXPECT_EQ(r.top, c.top);
    EXPECT_EQ(r.width, c.from.width);
    EXPECT_EQ(r.height, c.from.height);
}

INSTANTIATE_TEST_SUITE_P(Table, DisplayRectCascade, testing::Values(
    CascadeCase{ "Steps", { 100, 50, 400, 300 }, 118, 68 },
    CascadeCase{ "RightEdgeOnTheScreen", { 862, 50, 400, 300 }, 880, 68 },
    CascadeCase{ "RightEdgeBeyond", { 863, 50, 400, 300 }, 0, 0 },
    CascadeCase{ "BottomOnTheScreen", { 100, 706, 400, 300 }, 118, 724 },
    CascadeCase{ "BottomBeyond", { 100, 707, 400, 300 }, 0, 0 },
    CascadeCase{ "WiderThanTheScreen", { 0, 0, 1300, 300 }, 0, 0 }),
    [](const testing::TestParamInfo<CascadeCase> &info) { return std::string(info.param.name); });

/* Upper case of ASCII letters, as a stand-in for the system's mapping. */
static const unsigned char *AsciiUpper()
{
    static unsigned char upper[256];
    for (int i = 0; i < 256; i++)
        upper[i] = (unsigned char)(i >= 'a' && i <= 'z' ? i - 32 : i);
    return upper;
}

struct FindCase {
    const char *text;
    size_t start;
    const char *pattern;
    bool anyCase;
    long found;
};

class DisplayTextFind : public testing::TestWithParam<FindCase> {};

TEST_P(DisplayTextFind, FirstOccurrenceFromTheStart)
{
    const FindCase &c = GetParam();
    EXPECT_EQ(DisplayText_Find(c.text, strlen(c.text), c.start, c.pattern, c.anyCase ? AsciiUpper() : nullptr),
              c.found) << "\"" << c.pattern << "\" in \"" << c.text << "\" from " << c.start;
}

INSTANTIATE_TEST_SUITE_P(Table, DisplayTextFind, testing::Values(
    FindCase{ "xABCx", 0, "abc", true, 1 },
    FindCase{ "xABCx", 0, "abc", false, -1 },
    FindCase{ "xABCx", 1, "ABC", false, 1 },
    FindCase{ "xABCx", 2, "ABC", false, -1 },
    FindCase{ "abc abc", 3, "abc", false, 4 },
    FindCase{ "abc", 0, "abc", false, 0 },
    FindCase{ "ab", 0, "abc", false, -1 },
    FindCase{ "abc", 3, "c", false, -1 },
    FindCase{ "abc", 9, "a", false, -1 },
    FindCase{ "abc", 0, "", false, -1 }));

/* ---- The sample that sets a box's scroll bars before a long text ---- */

struct SampleCase {
    const char *name;
    const char *text;
    size_t rows;
    bool sampled;       /* more lines than rows */
    const char *head;   /* the first rows lines */
    const char *widest; /* the widest line, without its end */
};

static void PrintTo(const SampleCase &c, std::ostream *os)
{
    *os << c.name;
}

class DisplayTextSample : public testing::TestWithParam<SampleCase> {};

TEST_P(DisplayTextSample, FirstLinesAndTheWidestLine)
{
    const SampleCase &c = GetParam();
    DisplaySample s = { 99, 99, 99 };
    size_t length = strlen(c.text);
    EXPECT_EQ(DisplayText_Sample(c.text, length, c.rows, &s), c.sampled);
    if (!c.sampled)
        return;
    ASSERT_LE(s.head, length);
    ASSERT_LE(s.widest + s.widestLength, length);
    EXPECT_EQ(std::string(c.text, s.head), c.head);
    EXPECT_EQ(std::string(c.text + s.widest, s.widestLength), c.widest);
}

INSTANTIATE_TEST_SUITE_P(Table, DisplayTextSample, testing::Values(
    SampleCase{ "EmptyText", "", 2, false, "", "" },
    SampleCase{ "TwoLineEndsMakeThreeLines", "a\r\nb\r\n", 2, true, "a\r\nb\r\n", "a" },
    SampleCase{ "AsManyLinesAsRowsLastOneOpen", "a\r\nb", 2, false, "", "" },
    SampleCase{ "OneLineMoreThanRows", "a\r\nbb\r\nc", 2, true, "a\r\nbb\r\n", "bb" },
    SampleCase{ "WidestBeyondTheHead", "a\r\nb\r\nc\r\nwidest\r\nd\r\n", 2, true, "a\r\nb\r\n", "widest" },
    SampleCase{ "WidestIsTheOpenLastLine", "a\r\nb\r\nc\r\nwidest", 2, true, "a\r\nb\r\n", "widest" },
    SampleCase{ "FirstOfTwoAsWide", "ab\r\ncd\r\nef\r\n", 1, true, "ab\r\n", "ab" },
    SampleCase{ "TabReachesTheNextEighth", "abcdefgh\r\na\tb\r\nc\r\n", 2, true, "abcdefgh\r\na\tb\r\n", "a\tb" },
    SampleCase{ "TabsAtTheirStops", "\t\r\nabcdefghi\r\nc\r\n", 2, true, "\t\r\nabcdefghi\r\n", "abcdefghi" },
    SampleCase{ "LineFeedsAlone", "a\nb\nccc\nd\n", 2, true, "a\nb\n", "ccc" },
    SampleCase{ "CarriageReturnsAlone", "a\rbbb\rc\rd", 2, true, "a\rbbb\r", "bbb" },
    SampleCase{ "EmptyLinesCount", "\r\n\r\n\r\nx\r\n", 3, true, "\r\n\r\n\r\n", "x" }),
    [](const testing::TestParamInfo<SampleCase> &info) { return std::string(info.param.name); });
