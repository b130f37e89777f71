#include <gtest/gtest.h>
#include <string.h>
#include "korvtest.h"
#include "korvutil.h"

using namespace korvtest;

static int UnitX()
{
    HDC dc = GetDC(NULL);
    int unit = GetDeviceCaps(dc, LOGPIXELSX) / 8;
    ReleaseDC(NULL, dc);
    return unit;
}

struct StyleCase {
    const char *name;
    unsigned style;
    std::vector<std::string> buttons;
    const char *icon;
    UINT key;           /* 0: press the button named below */
    const char *button;
    DWORD result;
};

static void PrintTo(const StyleCase &c, std::ostream *os)
{
    *os << c.name;
}

class MsgBoxStyles : public testing::TestWithParam<StyleCase> {};

TEST_P(MsgBoxStyles, ButtonsIconAndResult)
{
    const StyleCase &c = GetParam();
    WriteSettings("");
    char typed[128];
    _snprintf(typed, sizeof typed, "msgbox %u Title \"Shall I?\"", c.style);
    Thread command = StartCommand("korvtestcmd.dll", typed);
    ASSERT_NE(command.handle, nullptr);

    HWND box = WaitForMsgBox(command.id);
    ASSERT_NE(box, nullptr);
    MsgBoxInfo info = ReadMsgBox(box);
    EXPECT_EQ(info.caption, "Title");
    EXPECT_EQ(info.text, "Shall I?");
    EXPECT_EQ(info.buttons, c.buttons);
    EXPECT_EQ(info.icon, c.icon);
    EXPECT_EQ(GetForegroundWindow(), box);
    if (c.key)
        PressKey(box, c.key);
    else
        EXPECT_TRUE(PressButton(box, c.button));

    DWORD result = 0;
    ASSERT_TRUE(Join(command, &result));
    EXPECT_EQ(result, c.result);
    EXPECT_FALSE(IsWindow(box));
}

INSTANTIATE_TEST_SUITE_P(Table, MsgBoxStyles, testing::Values(
    StyleCase{ "YesNoQuestion_Enter", 36, { "Yes", "No" }, "question", VK_RETURN, nullptr, 6 },
    StyleCase{ "YesNoQuestion_Esc", 36, { "Yes", "No" }, "question", VK_ESCAPE, nullptr, 7 },
    StyleCase{ "YesNoQuestion_ClickNo", 36, { "Yes", "No" }, "question", 0, "No", 7 },
    StyleCase{ "OkCancelQuestion_Esc", 33, { "OK", "Cancel" }, "question", VK_ESCAPE, nullptr, 2 },
    StyleCase{ "OkCancelQuestion_ClickOk", 33, { "OK", "Cancel" }, "question", 0, "OK", 1 },
    StyleCase{ "OkWarning_Enter", 48, { "OK" }, "warning", VK_RETURN, nullptr, 1 },
    StyleCase{ "OkWarning_Esc", 48, { "OK" }, "warning", VK_ESCAPE, nullptr, 2 },
    StyleCase{ "YesNoCancelGivesOkCancel", 3, { "OK", "Cancel" }, "", 0, "Cancel", 2 },
    StyleCase{ "Error", 0x10, { "OK" }, "error", VK_RETURN, nullptr, 1 },
    StyleCase{ "Information", 0x40, { "OK" }, "information", VK_RETURN, nullptr, 1 },
    StyleCase{ "OtherBitsIgnored", 0x4000 | 0x100 | 0x1000, { "OK" }, "", VK_RETURN, nullptr, 1 }),
    [](const testing::TestParamInfo<StyleCase> &info) { return std::string(info.param.name); });

/* Opens a box on a thread of its own and waits for it; Close() answers it. */
struct OpenBox {
    Thread thread;
    HWND box = NULL;
    int result = -1;

    OpenBox(const std::string &text, UINT style = 0)
    {
        thread = StartThread([this, text, style] {
            result = MsgBox(NULL, text.c_str(), "Korvex", style);
            return 0;
        });
        box = WaitForMsgBox(thread.id);
    }
    void Close()
    {
        PressKey(box, VK_RETURN);
        Join(thread);
    }
};

TEST(MsgBoxLayout, OneWordIsSixteenUnitsWideAndCentred)
{
    WriteSettings("");
    OpenBox open("Done.");
    ASSERT_NE(open.box, nullptr);
    MsgBoxInfo info = ReadMsgBox(open.box);
    int unit = UnitX();
    EXPECT_EQ(info.textRect.right - info.textRect.left, 16 * unit);
    EXPECT_EQ(info.textRect.left, unit);
    EXPECT_EQ(info.buttons, std::vector<std::string>({ "OK" }));

    RECT &w = info.window;
    EXPECT_EQ(w.right - w.left, 2 * GetSystemMetrics(SM_CXBORDER) + unit + info.textRect.right);
    int screenX = GetSystemMetrics(SM_CXSCREEN), screenY = GetSystemMetrics(SM_CYSCREEN);
    EXPECT_LE(abs((w.left + w.right) - screenX), 1);
    EXPECT_LE(abs((w.top + w.bottom) - screenY), 1);
    open.Close();
}

TEST(MsgBoxLayout, LongParagraphIsWiderThanOneAndAHalfTimesItsHeight)
{
    WriteSettings("");
    std::string text;
    for (int i = 0; i < 60; i++)
        text += "The quick brown fox jumps over the lazy dog. ";
    OpenBox open(text);
    ASSERT_NE(open.box, nullptr);
    MsgBoxInfo info = ReadMsgBox(open.box);
    int width = info.textRect.right - info.textRect.left;
    int height = info.textRect.bottom - info.textRect.top;
    EXPECT_GT(width, 32 * UnitX()) << "a long text widens the box";
    EXPECT_LT(3 * height, 2 * width) << "width " << width << ", height " << height;
    Screenshot("msgbox_long_paragraph", open.box);
    open.Close();
}

TEST(MsgBoxLayout, ManyShortLinesStillOpenWithinTheScreen)
{
    WriteSettings("");
    std::string text;
    for (int i = 0; i < 40; i++)
        text += "x\r\n";
    OpenBox open(text);
    ASSERT_NE(open.box, nullptr);
    MsgBoxInfo info = ReadMsgBox(open.box);
    EXPECT_LE(info.window.right - info.window.left, GetSystemMetrics(SM_CXSCREEN));
    open.Close();
}

/* Draws the text as the box must: in the message font, with "&" as it
 * stands.  The box's pixels must equal this and differ from the text drawn
 * with "&" taken as a mnemonic prefix. */
static Image DrawReference(HWND box, const RECT &textRect, const char *text, UINT prefixFlag)
{
    RECT client;
    GetClientRect(box, &client);
    HDC screen = GetDC(NULL);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    HFONT font = CreateFontA(13, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 50, "MS Sans Serif");
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    RECT r = textRect;
    DrawTextA(dc, text, -1, &r, DT_WORDBREAK | DT_NOCLIP | prefixFlag);

    HWND shown = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, client.right, client.bottom,
                               NULL, NULL, NULL, NULL);
    ShowWindow(shown, SW_SHOWNOACTIVATE);
    HDC shownDC = GetDC(shown);
    BitBlt(shownDC, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    Image image = CaptureClient(shown);
    ReleaseDC(shown, shownDC);
    DestroyWindow(shown);

    SelectObject(dc, oldFont);
    DeleteObject(font);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(NULL, screen);
    return image;
}

static int DifferingPixels(const Image &a, const Image &b, const RECT &r)
{
    int differing = 0;
    for (int y = r.top; y < r.bottom && y < a.height && y < b.height; y++)
        for (int x = r.left; x < r.right && x < a.width && x < b.width; x++)
            differing += a.pixels[(size_t)y * a.width + x] != b.pixels[(size_t)y * b.width + x];
    return differing;
}

TEST(MsgBoxDrawing, AmpersandIsDrawnAsItStands)
{
    WriteSettings("");
    const char *text = "Save &Exit && go";
    OpenBox open(text);
    ASSERT_NE(open.box, nullptr);
    MsgBoxInfo info = ReadMsgBox(open.box);
    WaitPainted(open.box);
    Image shown = CaptureClient(open.box);
    Image plain = DrawReference(open.box, info.textRect, text, DT_NOPREFIX);
    Image prefixed = DrawReference(open.box, info.textRect, text, 0);
    EXPECT_EQ(DifferingPixels(shown, plain, info.textRect), 0);
    EXPECT_GT(DifferingPixels(shown, prefixed, info.textRect), 0);
    open.Close();
}

TEST(MsgBoxOwner, DisabledWhileOpenAndFocusedAfter)
{
    WriteSettings("");
    HWND owner = NULL, box = NULL;
    bool ownerEnabledDuring = true;
    HWND focusAfter = NULL;
    /* Owner and box on one thread, as for the host's own messages. */
    Thread thread = StartThread([&] {
        owner = CreateWindowA("EDIT", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 80,
                              NULL, NULL, NULL, NULL);
        SetFocus(owner);
        MsgBox(owner, "Owned.", "Korvex", MB_OK);
        focusAfter = GetFocus();
        DestroyWindow(owner);
        return 0;
    });
    box = WaitForMsgBox(thread.id);
    ASSERT_NE(box, nullptr);
    ownerEnabledDuring = !WaitUntil([&] { return !IsWindowEnabled(owner); }, 2000);
    EXPECT_EQ(GetWindow(box, GW_OWNER), owner);
    PressButton(box, "OK");
    ASSERT_TRUE(Join(thread));
    EXPECT_FALSE(ownerEnabledDuring);
    EXPECT_EQ(focusAfter, owner);
}

TEST(MsgBoxFont, KeysWrittenOnceWithTheValuesInUse)
{
    WriteSettings("[MsgBoxFont]\r\nlfHeight=-16\r\nlfWeight=700\r\nlfItalic=300\r\n");
    OpenBox first("First.", MB_ICONQUESTION);
    ASSERT_NE(first.box, nullptr);
    Screenshot("msgbox_question", first.box);
    first.Close();

    std::string written = ReadFileText(SettingsPath());
    const char *expected[] = {
        "lfHeight=-16", "lfWidth=0", "lfEscapement=0", "lfOrientation=0", "lfWeight=700",
        "lfItalic=44", "lfUnderline=0", "lfStrikeOut=0", "lfCharSet=0", "lfPitchAndFamily=50",
        "lfFaceName=MS Sans Serif",
    };
    for (const char *line : expected)
        EXPECT_NE(written.find(line), std::string::npos) << line << " in\n" << written;

    /* The font is read once per process: a second box writes nothing. */
    WriteSettings("");
    OpenBox second("Second.");
    ASSERT_NE(second.box, nullptr);
    second.Close();
    EXPECT_EQ(ReadFileText(SettingsPath()), "");
}
