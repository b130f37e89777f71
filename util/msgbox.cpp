/*
 * MsgBox: the system's message box arguments and results, drawn in a small
 * window of our own with the message font from the settings, wider than
 * tall, centred, in the foreground, run by a modal loop on the calling
 * thread.  Any thread may call it.
 */
#include <stdarg.h>
#include <string.h>
#include "korvutil.h"
#include "korvfmt.h"
#include "msgbox.h"
#include "headless.h"
#include "msgbox_layout.h"
#include "utilsint.h"

#define MSGBOX_FONT_SECTION "MsgBoxFont"
#define MSGBOX_DEFAULT_FACE "Unknown"

/* Created by the first call in the process and never freed.  Two threads
 * racing through the first call only register the class and build the
 * table and the font twice. */
static struct {
    // Set last in MsgBox_Initialise, so a call that fails before that point leaves it false and
    // the next MsgBox tries again.
    bool initialised;
    HACCEL accelerators;
    int unitX, unitY, frameX, captionY;
    HFONT font;
} msgBox;

/* The message font from section "MsgBoxFont"; the keys are written back
 * with the values in use when no face name has been chosen yet. */
static HFONT MsgBox_CreateFont(void)
{
    // numericKeys, defaults, v and inUse share one index order; a key added or moved in one must
    // move in the others and in the assignments to lf.
    static const char *const numericKeys[] = {
        "lfHeight", "lfWidth", "lfEscapement", "lfOrientation", "lfWeight",
        "lfItalic", "lfUnderline", "lfStrikeOut", "lfCharSet", "lfPitchAndFamily"
    };
    static const int defaults[] = { 13, 0, 0, 0, 400, 0, 0, 0, 0, 50 };
    int v[10];
    LOGFONTA lf;

    for (int i = 0; i < 10; i++)
        v[i] = (int)GetPrivateProfileIntA(MSGBOX_FONT_SECTION, numericKeys[i], defaults[i], KORVEX_INI);
    memset(&lf, 0, sizeof lf);
    lf.lfHeight = v[0];
    lf.lfWidth = v[1];
    lf.lfEscapement = v[2];
    lf.lfOrientation = v[3];
    lf.lfWeight = v[4];
    lf.lfItalic = (BYTE)v[5];
    lf.lfUnderline = (BYTE)v[6];
    lf.lfStrikeOut = (BYTE)v[7];
    lf.lfCharSet = (BYTE)v[8];
    lf.lfPitchAndFamily = (BYTE)v[9];
    GetPrivateProfileStringA(MSGBOX_FONT_SECTION, "lfFaceName", MSGBOX_DEFAULT_FACE,
                             lf.lfFaceName, sizeof lf.lfFaceName, KORVEX_INI);

    // The placeholder face comes back when the key is absent, so it marks settings that nobody has
    // chosen. Storing a real face name below means later runs skip this block.
    if (strcmp(lf.lfFaceName, MSGBOX_DEFAULT_FACE) == 0) {
        // Taken from lf rather than v, so the file receives the values after narrowing: an
        // lfItalic of 256 becomes 0 as a BYTE and is written as 0.
        const int inUse[10] = { (int)lf.lfHeight, (int)lf.lfWidth, (int)lf.lfEscapement,
                                (int)lf.lfOrientation, (int)lf.lfWeight, lf.lfItalic,
                                lf.lfUnderline, lf.lfStrikeOut, lf.lfCharSet,
                                lf.lfPitchAndFamily };
        char number[16];
        strcpy(lf.lfFaceName, "MS Sans Serif");
        for (int i = 0; i < 10; i++) {
            _snprintf(number, sizeof number, "%i", inUse[i]);
            number[sizeof number - 1] = '\0';
            WritePrivateProfileStringA(MSGBOX_FONT_SECTION, numericKeys[i], number, KORVEX_INI);
        }
        WritePrivateProfileStringA(MSGBOX_FONT_SECTION, "lfFaceName", lf.lfFaceName, KORVEX_INI);
    }

    // The stock font keeps the box readable when creation fails. Neither font is deleted, so the
    // two cases need no telling apart later.
    HFONT font = CreateFontIndirectA(&lf);
    return font ? font : (HFONT)GetStockObject(ANSI_VAR_FONT);
}

static LRESULT CALLBACK MsgBox_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

static bool MsgBox_Initialise(void)
{
    // The keys carry the same command numbers as the two buttons, so a key press and a click end
    // in the same switch in MsgBox_OnCommand.
    static const ACCEL keys[] = {
        { FVIRTKEY, VK_RETURN, IDOK },
        { FVIRTKEY, VK_ESCAPE, IDCANCEL },
    };
    WNDCLASSA wc;

    msgBox.accelerators = CreateAcceleratorTableA((ACCEL *)keys, 2);
    if (msgBox.accelerators == NULL)
        return false;

    memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = MsgBox_WndProc;
    // Room for one pointer per window. The system zeroes these bytes, which is how MsgBox_WndProc
    // recognises a window that has no record yet.
    wc.cbWndExtra = sizeof(MsgBoxRecord *);
    wc.hInstance = utilInstance;
    wc.hCursor = LoadCursorA(NULL, (LPCSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = MSGBOX_CLASS;
    RegisterClassA(&wc);    /* a second registration fails harmlessly */

    UtilsScreenUnits(&msgBox.unitX, &msgBox.unitY);
    msgBox.frameX = 2 * GetSystemMetrics(SM_CXBORDER);
    msgBox.captionY = GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYBORDER);

    msgBox.font = MsgBox_CreateFont();
    msgBox.initialised = true;
    return true;
}

static HICON MsgBox_Icon(UINT style)
{
    // The icon values are numbers within the mask, not separate flags: MB_ICONEXCLAMATION (0x30)
    // contains the bits of MB_ICONHAND (0x10) and MB_ICONQUESTION (0x20), so the masked value must
    // be compared whole.
    switch (style & MB_ICONMASK) {
    case MB_ICONEXCLAMATION: return LoadIconA(NULL, (LPCSTR)IDI_EXCLAMATION);
    case MB_ICONHAND:        return LoadIconA(NULL, (LPCSTR)IDI_HAND);
    case MB_ICONASTERISK:    return LoadIconA(NULL, (LPCSTR)IDI_ASTERISK);
    case MB_ICONQUESTION:    return LoadIconA(NULL, (LPCSTR)IDI_QUESTION);
    default:                 return NULL;
    }
}

struct MsgBoxMeasure {
    HDC dc;
    const char *text;
};

static void MsgBox_MeasureWith(void *context, int width, int *right, int *bottom)
{
    MsgBoxMeasure *m = (MsgBoxMeasure *)context;
    // DT_CALCRECT draws nothing and only adjusts the rectangle; a single word wider than width
    // pushes right beyond it. The other flags match those in MsgBox_OnPaint, so that the lines
    // break there as they were measured.
    RECT r = { 0, 0, width, *bottom };
    DrawTextA(m->dc, m->text, -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    *right = r.right;
    *bottom = r.bottom;
}

static void MsgBox_MeasureBlock(const char *text, int *width, int *height)
{
    MsgBoxMetrics metrics;
    MsgBoxMeasure context;
    TEXTMETRICA tm;

    // The text is measured on the screen's context because the box window does not exist yet; its
    // size depends on this result. The message font must be selected first, or the widths would
    // belong to another font.
    context.dc = GetDC(NULL);
    context.text = text;
    HGDIOBJ old = SelectObject(context.dc, msgBox.font);
    GetTextMetricsA(context.dc, &tm);

    metrics.unitX = msgBox.unitX;
    metrics.unitY = msgBox.unitY;
    metrics.frameX = msgBox.frameX;
    metrics.captionY = msgBox.captionY;
    metrics.lineHeight = tm.tmHeight + tm.tmInternalLeading;
    // What remains of the screen after the frame, three units of spacing and an icon, the widest
    // case in MsgBox_Layout. With a 1920-pixel screen, frameX 2 and unitX 12 that is 1920 - 2 - 36
    // - 32 = 1850. The icon's room is deducted even when the box has none.
    metrics.maxTextWidth = GetSystemMetrics(SM_CXSCREEN) - msgBox.frameX
                           - 3 * msgBox.unitX - MSGBOX_ICON_SIZE;
    MsgBox_MeasureText(metrics, MsgBox_MeasureWith, &context, width, height);

    SelectObject(context.dc, old);
    ReleaseDC(NULL, context.dc);
}

static HWND MsgBox_AddButton(HWND box, const char *label, int id, int x, const MsgBoxGeometry &g)
{
    HWND button = CreateWindowA("BUTTON", label, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                x, g.buttonY, g.buttonWidth, g.buttonHeight, box,
                                (HMENU)(INT_PTR)id, utilInstance, NULL);
    // A new button starts with the system font. No redraw is requested, as the box is still
    // hidden.
    SendMessageA(button, WM_SETFONT, (WPARAM)msgBox.font, FALSE);
    return button;
}

extern "C" int WINAPI MsgBox(HWND owner, const char *text, const char *caption, UINT style)
{
    MsgBoxRecord box;
    int result = 0;
    MSG msg;

    if (Headless_Active())
        return Headless_Ask(UTILS_BOX_MESSAGE, caption, text, style);
    if (!msgBox.initialised && !MsgBox_Initialise())
        return 0;

    memset(&box, 0, sizeof box);
    size_t length = strlen(text);
    box.text = (char *)HeapAlloc(GetProcessHeap(), 0, length + 1);
    if (box.text == NULL)
        return 0;
    memcpy(box.text, text, length + 1);

    int width, height;
    MsgBox_MeasureBlock(box.text, &width, &height);

    bool yesNo = (style & MB_YESNO) == MB_YESNO;        /* bit value 4 */
    bool twoButtons = yesNo || (style & MB_OKCANCEL);   /* bit value 1 */
    box.icon = MsgBox_Icon(style);
    MsgBoxMetrics metrics = { msgBox.unitX, msgBox.unitY, msgBox.frameX, msgBox.captionY, 0, 0 };
    MsgBoxGeometry g = MsgBox_Layout(metrics, width, height, box.icon != NULL, twoButtons);
    SetRect(&box.textRect, g.text.left, g.text.top, g.text.right, g.text.bottom);

    HWND hwnd = CreateWindowExA(0, MSGBOX_CLASS, caption, WS_CAPTION,
                                0, 0, g.width, g.height, owner, NULL, utilInstance, NULL);
    if (hwnd == NULL) {
        HeapFree(GetProcessHeap(), 0, box.text);
        return 0;
    }
    SetWindowLongPtrA(hwnd, 0, (LONG_PTR)&box);

    box.firstButton = MsgBox_AddButton(hwnd, yesNo ? "Yes" : "OK", IDOK, g.firstButtonX, g);
    if (twoButtons)
        box.secondButton = MsgBox_AddButton(hwnd, yesNo ? "No" : "Cancel", IDCANCEL,
                                            g.secondButtonX, g);

    SetWindowPos(hwnd, NULL, (GetSystemMetrics(SM_CXSCREEN) - g.width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - g.height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
    box.result = &result;
    box.style = LOWORD(style);
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    SetFocus(hwnd);
    BringWindowToTop(hwnd);
    SetForegroundWindow(hwnd);
    if (owner)
        EnableWindow(owner, FALSE);

    while (result == 0) {
        BOOL got = GetMessageA(&msg, NULL, 0, 0);
        if (got == -1)
            break;
        if (got == 0)
            continue;       /* a quit message is not passed on */
        if (!TranslateAcceleratorA(hwnd, msgBox.accelerators, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    if (owner) {
        EnableWindow(owner, TRUE);
        SetFocus(owner);
    }
    HeapFree(GetProcessHeap(), 0, box.text);
    return result;
}

static void MsgBox_OnPaint(HWND hwnd, MsgBoxRecord *box)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    // Centres the icon on the text block's height: with unitY 12 and a block 100 high, its top is
    // 12 + (100 - 32) / 2 = 46. MsgBox_Layout makes the block at least as high as the icon, so the
    // offset is not negative.
    if (box->icon)
        DrawIcon(dc, msgBox.unitX,
                 msgBox.unitY + (box->textRect.bottom - box->textRect.top - MSGBOX_ICON_SIZE) / 2,
                 box->icon);
    HGDIOBJ old = SelectObject(dc, msgBox.font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    DrawTextA(dc, box->text, -1, &box->textRect, DT_WORDBREAK | DT_NOCLIP | DT_NOPREFIX);
    SelectObject(dc, old);
    EndPaint(hwnd, &ps);
}

static void MsgBox_OnCommand(HWND hwnd, MsgBoxRecord *box, int id)
{
    bool yesNo = (box->style & MB_YESNO) == MB_YESNO;
    switch (id) {
    // The buttons keep the numbers IDOK and IDCANCEL whatever their labels say; the style decides
    // here whether the caller is told Yes and No instead.
    case IDOK:
        *box->result = yesNo ? IDYES : IDOK;
        DestroyWindow(hwnd);
        break;
    case IDCANCEL:
        *box->result = yesNo ? IDNO : IDCANCEL;
        DestroyWindow(hwnd);
        break;
    }
}

static LRESULT CALLBACK MsgBox_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Null until MsgBox stores the record, which covers the messages that arrive while the window
    // is being created.
    MsgBoxRecord *box = (MsgBoxRecord *)GetWindowLongPtrA(hwnd, 0);
    if (box == NULL)
        return DefWindowProcA(hwnd, msg, wParam, lParam);

    switch (msg) {
    case WM_PAINT:
        MsgBox_OnPaint(hwnd, box);
        return 0;
    case WM_COMMAND:
        MsgBox_OnCommand(hwnd, box, LOWORD(wParam));
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Packs the variable arguments for KorvMessageV, so they must match the format's specifiers. The
// caller gets no answer back.
void UtilsMessage(const char *format, ...)
{
    va_list args;

    va_start(args, format);
    KorvMessageV("Korvex", MB_OK | MB_ICONEXCLAMATION, format, args);
    va_end(args);
}

void UtilsSystemText(DWORD error, char *text, size_t size)
{
    if (size == 0)
        return;
    if (!FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, error,
                        MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text, (DWORD)size, NULL))
        KorvFormat(text, size, "Error %lu.", error);
    text[size - 1] = '\0';
    UtilsStripTrailingCRLF(text);
}
