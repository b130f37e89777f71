/*
 * Fills a display box with seven texts in four ways and checks that it shows what a plain
 * rich-edit control would. The table at the end pairs texts with ways; the test opens a box, fills
 * it, and compares text, caret and view. PlainBars then builds a bare control of the same size
 * with the same text, and BarsOf reads the scroll bars of both, so the expected bars are measured
 * at run time and not written down.
 */
#include "displaytest.h"

/* ---- A long text in a box shows as it does in a plain rich-edit control ---- */

/* Lines the way dir -d lists files, up to a full box with its notice. */
static std::string Listing()
{
    std::string text;
    char line[80];
    for (int i = 1; text.size() < 262104; i++) {
        _snprintf(line, sizeof line, "f%-11d %8d  %2i/%02i/%02i  %2i:%02i:%02i  %4s\r\n", i, i % 9, 22, 12, 2026, 12, 13, 16, "A...");
        line[sizeof line - 1] = '\0';
        text += line;
    }
    // The loop runs past the mark, so the cut falls inside a line: 5139 lines of 51 characters
    // make 262089, and 15 characters of the next follow. That leaves 40 below 262144, room for the
    // notice.
    return text.substr(0, 262104) + kNotice;
}

// The values index the ways table in FillName, so both must keep the same order.
enum FillWay { BY_ADDTEXT, BY_ADDTEXT_IN_TWO, BY_SETTEXT, BY_BUFFER };

struct FillCase {
    const char *name;
    // A function and not a string, so a text is built only when its test runs.
    std::string (*text)();
};

static void PrintTo(const FillCase &c, std::ostream *os)
{
    *os << c.name;
}

/* What the scroll bars of a control show. */
struct Bars {
    bool horizontal, vertical;
    int hMax, hPage, vMax, vPage;
};

static Bars BarsOf(HWND control)
{
    LONG style = GetWindowLongA(control, GWL_STYLE);
    SCROLLINFO h = {}, v = {};
    // GetScrollInfo fails unless cbSize is set; the zeroed structures then leave the numbers at 0.
    h.cbSize = v.cbSize = sizeof h;
    h.fMask = v.fMask = SIF_RANGE | SIF_PAGE;
    GetScrollInfo(control, SB_HORZ, &h);
    GetScrollInfo(control, SB_VERT, &v);
    return { (style & WS_HSCROLL) != 0, (style & WS_VSCROLL) != 0, h.nMax, (int)h.nPage, v.nMax, (int)v.nPage };
}

/* The scroll bars a plain rich-edit control of the box control's size and
 * style shows for the text, taken in one WM_SETTEXT. */
static Bars PlainBars(HWND boxText, const std::string &text)
{
    RECT r = WindowRect(boxText);
    // The plain control is a child window and needs a parent; destroying this one at the end takes
    // the child with it.
    HWND parent = CreateWindowExA(0, "STATIC", "plain", WS_POPUP | WS_VISIBLE, 0, 0,
                                  r.right - r.left + 50, r.bottom - r.top + 50, NULL, NULL, NULL, NULL);
    HWND plain = CreateWindowExA(0, "RichEdit", "",
        WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | ES_READONLY | ES_NOHIDESEL |
        ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_MULTILINE,
        0, 0, r.right - r.left, r.bottom - r.top, parent, NULL, NULL, NULL);
    SendMessageA(plain, EM_EXLIMITTEXT, 0, 262144);
    SendMessageA(plain, WM_SETFONT, (WPARAM)GetStockObject(ANSI_FIXED_FONT), FALSE);
    SendMessageA(plain, WM_SETTEXT, 0, (LPARAM)text.c_str());
    Bars bars = BarsOf(plain);
    DestroyWindow(parent);
    return bars;
}

typedef std::tuple<FillCase, FillWay> FillParam;

static std::string FillName(const testing::TestParamInfo<FillParam> &info)
{
    static const char *const ways[] = { "AddText", "AddTextInTwo", "SetText", "Buffer" };
    return std::string(std::get<0>(info.param).name) + "_" + ways[std::get<1>(info.param)];
}

class DisplayBoxFill : public testing::TestWithParam<FillParam> {};

TEST_P(DisplayBoxFill, ShowsTheWholeTextWithTheBarsOfAPlainControl)
{
    const FillCase &c = std::get<0>(GetParam());
    FillWay way = std::get<1>(GetParam());
    std::string text = c.text();
    WriteSettings("");
    HWND box = DisplayBoxModeless(NULL, "Fill", NULL, 1, NULL);
    ASSERT_NE(box, nullptr);
    HWND control = GetDlgItem(box, 200);
    size_t caret = 0;

    switch (way) {
    case BY_ADDTEXT:
        EXPECT_EQ(DisplayBoxAddText(box, text.c_str()), 1);
        break;
    case BY_ADDTEXT_IN_TWO:
        // The cut falls after the first line end past the middle, and the caret is expected there.
        // ShortAndNarrow has 20 characters: the search from 10 finds the CR LF at 18, so caret is
        // 20 and the second piece is empty.
        caret = text.find("\r\n", text.size() / 2) + 2;
        EXPECT_EQ(DisplayBoxAddText(box, text.substr(0, caret).c_str()), 1);
        EXPECT_EQ(DisplayBoxAddText(box, text.substr(caret).c_str()), 1);
        break;
    case BY_SETTEXT:
        EXPECT_EQ(DisplayBoxAddText(box, "replaced\r\n"), 1);
        EXPECT_EQ(DisplayBoxSetText(box, text.c_str()), 1);
        break;
    case BY_BUFFER: {
        DisplayBuf *buf = DisplayBufAllocate();
        ASSERT_NE(buf, nullptr);
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find("\r\n", at);
            // A last piece without CR LF, such as the end of the notice, runs to the end of the
            // text.
            end = end == std::string::npos ? text.size() : end + 2;
            EXPECT_EQ(DisplayBufAddText(buf, text.substr(at, end - at).c_str()), 1);
            at = end;
        }
        // After passing 1 and succeeding, the test no longer frees the buffer.
        EXPECT_EQ(DisplayBufSetText(box, buf, 1), 1);
        break;
    }
    }

    std::string shown = DisplayBoxText(box);
    EXPECT_EQ(shown.size(), text.size());
    EXPECT_TRUE(shown == text) << "the whole text and nothing else";
    CHARRANGE at = Selection(box);
    EXPECT_EQ(at.cpMin, (LONG)caret);
    EXPECT_EQ(at.cpMax, (LONG)caret);
    // After two pieces the view may have followed the caret, so the top line is checked only for a
    // caret at 0.
    if (caret == 0) {
        EXPECT_EQ(SendMessageA(control, EM_GETFIRSTVISIBLELINE, 0, 0), 0) << "the view shows the start";
    }
    Bars bars = BarsOf(control), plain = PlainBars(control, text);
    EXPECT_EQ(bars.horizontal, plain.horizontal);
    EXPECT_EQ(bars.vertical, plain.vertical);
    /* The range of a hidden bar is nothing the user sees. */
    if (plain.horizontal) {
        EXPECT_EQ(bars.hMax, plain.hMax);
        EXPECT_EQ(bars.hPage, plain.hPage);
    }
    if (plain.vertical) {
        EXPECT_EQ(bars.vMax, plain.vMax);
        EXPECT_EQ(bars.vPage, plain.vPage);
    }
    DestroyWindow(box);
}

INSTANTIATE_TEST_SUITE_P(Table, DisplayBoxFill, testing::Combine(testing::Values(
    FillCase{ "LongAndWide", [] { return Block(2000, 100); } },
    FillCase{ "LongAndNarrow", [] { return Block(3000, 8); } },
    FillCase{ "LongWithTheWidestLineLast", [] { return Block(3000, 8) + std::string(200, 'w') + "\r\n"; } },
    FillCase{ "LongWidenedByTabs", [] { return Block(1500, 8) + std::string(12, '\t') + "x\r\n" + Block(1500, 8); } },
    FillCase{ "ShortAndWide", [] { return Block(3, 200); } },
    FillCase{ "ShortAndNarrow", [] { return Block(2, 8); } },
    FillCase{ "DirListingOfAFullBox", Listing }),
    testing::Values(BY_ADDTEXT, BY_ADDTEXT_IN_TWO, BY_SETTEXT, BY_BUFFER)), FillName);
