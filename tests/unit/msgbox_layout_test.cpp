/*
 * Checks the arithmetic of a message box without opening a window. MsgBox_MeasureText looks for a
 * good text width by calling a measuring callback with growing widths, and MsgBox_Layout turns the
 * resulting size into places for the text and buttons. FakeMeasure plays the system's part and
 * records each width it is asked for, so the tests can follow the search as well as its result.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>
#include "msgbox_layout.h"

/* A text as the system would wrap it: words of given pixel widths with a
 * blank of 4 pixels, broken greedily at the width; lines 16 pixels high.
 * A width of -1 stands for a line end. */
struct FakeText {
    std::vector<int> words;
    std::vector<int> widthsAsked;
};

static void FakeMeasure(void *context, int width, int *right, int *bottom)
{
    FakeText *t = (FakeText *)context;
    t->widthsAsked.push_back(width);
    int lines = 1, line = 0, widest = 0;
    for (int w : t->words) {
        if (w < 0) {
            widest = std::max(widest, line);
            line = 0;
            lines++;
            continue;
        }
        int needed = line ? line + 4 + w : w;
        // The first word of a line is placed even when it is wider than the width, so the reported
        // right edge can exceed the width asked for.
        if (line && needed > width) {
            widest = std::max(widest, line);
            lines++;
            line = w;
        } else {
            line = needed;
        }
    }
    *right = std::max(widest, line);
    *bottom = lines * 16;
}

// The expected values below are worked out from these numbers, so a change here means changing
// them too.
static const MsgBoxMetrics kMetrics = { 12, 12, 2, 20, 16, 1200 };

// The search starts at 32 units, 384 pixels. The 30-pixel word needs no second try, and its width
// is raised to the minimum of 16 units, 192 pixels.
TEST(MsgBoxMeasure, OneWordIsSixteenUnitsWide)
{
    FakeText text = { { 30 }, {} };
    int width, height;
    MsgBox_MeasureText(kMetrics, FakeMeasure, &text, &width, &height);
    EXPECT_EQ(width, 16 * 12);
    EXPECT_EQ(height, 16);
    EXPECT_EQ(text.widthsAsked, std::vector<int>({ 32 * 12 }));
}

// At 384 pixels 8 words fit a line: 15 lines, 348 wide and 240 high, and 3 * 240 is not below 2 *
// 348. At 480 pixels 11 words fit, which gives 11 lines, 176 high, and 528 is below 960.
TEST(MsgBoxMeasure, LongParagraphWidensInStepsOfEightUnits)
{
    FakeText text = { std::vector<int>(120, 40), {} };
    int width, height;
    MsgBox_MeasureText(kMetrics, FakeMeasure, &text, &width, &height);
    EXPECT_LT(3 * height, 2 * width) << "the block must be more than 1.5 times as wide as tall";
    ASSERT_GT(text.widthsAsked.size(), 1u);
    EXPECT_EQ(text.widthsAsked[0], 32 * 12);
    for (size_t i = 1; i < text.widthsAsked.size(); i++)
        EXPECT_GT(text.widthsAsked[i], text.widthsAsked[i - 1]);
}

// Widening cannot join lines that end by themselves, so the wanted shape is never reached and the
// limit must end the search. Steps of 96 from 384 pass from 1152 to 1248, so the last width asked
// is held at 1200.
TEST(MsgBoxMeasure, ManyShortLinesStopAtTheScreenWidth)
{
    std::vector<int> words;
    for (int i = 0; i < 200; i++) {
        words.push_back(20);
        words.push_back(-1);
    }
    FakeText text = { words, {} };
    int width, height;
    MsgBox_MeasureText(kMetrics, FakeMeasure, &text, &width, &height);
    EXPECT_EQ(text.widthsAsked.back(), kMetrics.maxTextWidth);
    EXPECT_EQ(width, 16 * 12);
}

// With two buttons, the first stands at (204 - 120) / 3 = 28 and the second at 2 * (28 + 36) =
// 128. A second position of -1 means there is no second button. With an icon, a text 16 high is
// given 32, so its bottom is 44.
TEST(MsgBoxLayout, PlacesTextAndButtons)
{
    struct Case {
        bool icon, two;
        int textLeft, textBottom, firstX, secondX;
    } cases[] = {
        /* no icon: text at one unit; height kept */
        { false, false, 12, 16 + 12, (192 + 12 - 48) / 2, -1 },
        /* icon: text behind it, at least 32 high */
        { true, false, 2 * 12 + 32, 32 + 12, (192 + 56 - 48) / 2, -1 },
        { false, true, 12, 16 + 12, (192 + 12 - 120) / 3, 2 * ((192 + 12 - 120) / 3 + 36) },
    };
    for (const Case &c : cases) {
        MsgBoxGeometry g = MsgBox_Layout(kMetrics, 192, 16, c.icon, c.two);
        EXPECT_EQ(g.text.left, c.textLeft);
        EXPECT_EQ(g.text.top, 12);
        EXPECT_EQ(g.text.right, 192 + c.textLeft);
        EXPECT_EQ(g.text.bottom, c.textBottom);
        EXPECT_EQ(g.width, 2 + 12 + g.text.right);
        EXPECT_EQ(g.height, 20 + 4 * 12 + g.text.bottom);
        EXPECT_EQ(g.buttonY, g.text.bottom + 12);
        EXPECT_EQ(g.buttonWidth, 72);
        EXPECT_EQ(g.buttonHeight, 24);
        EXPECT_EQ(g.firstButtonX, c.firstX);
        EXPECT_EQ(g.secondButtonX, c.secondX);
    }
}
