/*
 * bench_display_floor WAY: puts the text dir -d shows for 50,000 files into
 * a bare rich-edit control, the size and style of a display box's, and
 * prints the milliseconds until the control has drawn it.  WAY is the way
 * the text goes in:
 *   sampled     the fewest calls that lay the text out once (the floor):
 *               with drawing off, a short sample of the text (its first
 *               lines and its widest line) that brings both scroll bars,
 *               then the whole text in one WM_SETTEXT, as a display box
 *               fills an empty control
 *   settext     one WM_SETTEXT, the scroll bars coming on the way
 *   streamin    EM_STREAMIN of plain text in blocks of the control's asking
 *   replacesel  one EM_REPLACESEL into the empty control
 *   noredraw    WM_SETTEXT between WM_SETREDRAW off and on
 *   hidden      WM_SETTEXT while the control is hidden
 *   wide        WM_SETTEXT into a control wide enough for every line, so
 *               that no horizontal scroll bar comes
 */
#include <stdio.h>
#include <string.h>
#include <windows.h>
#include <richedit.h>
#include "displaybuf_fill.h"
#include "listing.h"

static double Now(void)
{
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * (double)counter.QuadPart / (double)frequency.QuadPart;
}

struct Stream {
    const char *text;
    size_t left;
};

static DWORD CALLBACK Floor_Read(DWORD_PTR cookie, LPBYTE out, LONG size, LONG *got)
{
    Stream *s = (Stream *)cookie;
    size_t n = s->left < (size_t)size ? s->left : (size_t)size;
    memcpy(out, s->text, n);
    s->text += n;
    s->left -= n;
    *got = (LONG)n;
    return 0;
}

/* Puts a sample of the text into the control that asks the same of its
 * scroll bars as the whole text: twice the lines the control shows, and the
 * widest line. */
static bool Floor_Sample(HWND edit, const std::string &text)
{
    RECT client;
    TEXTMETRICA metrics;
    HDC dc = GetDC(edit);
    HGDIOBJ old = SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
    BOOL measured = GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
    if (!measured || metrics.tmHeight <= 0 || !GetClientRect(edit, &client))
        return false;
    DisplaySample sample;
    if (!DisplayText_Sample(text.c_str(), text.size(), 2 * (size_t)(client.bottom / metrics.tmHeight) + 2,
                            &sample))
        return false;
    std::string head = text.substr(0, sample.head) + text.substr(sample.widest, sample.widestLength);
    SendMessageA(edit, WM_SETTEXT, 0, (LPARAM)head.c_str());
    return true;
}

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const char *way = argv[1];
    std::string text = Bench_BoxText(Bench_ListingLines());
    LoadLibraryA("RICHED32.DLL");

    /* A display box's default size: 24 by 16 eighths of an inch of client
     * area, the top row of buttons 20 pixels high. */
    HDC screen = GetDC(NULL);
    int unitX = GetDeviceCaps(screen, LOGPIXELSX) / 8, unitY = GetDeviceCaps(screen, LOGPIXELSY) / 8;
    ReleaseDC(NULL, screen);
    int width = 2 * GetSystemMetrics(SM_CXFRAME) + 24 * unitX;
    int height = GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME) + 16 * unitY;
    if (strcmp(way, "wide") == 0)
        width = 1200;
    HWND frame = CreateWindowExA(0, "STATIC", "Floor", WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE,
                                 0, 0, width, height, NULL, NULL, NULL, NULL);
    RECT client;
    GetClientRect(frame, &client);
    HWND edit = CreateWindowExA(0, "RichEdit", "",
        WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | ES_READONLY | ES_NOHIDESEL |
        ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_MULTILINE,
        0, 20, client.right, client.bottom - 20, frame, (HMENU)200, NULL, NULL);
    if (edit == NULL)
        return 1;
    SendMessageA(edit, EM_EXLIMITTEXT, 0, BENCH_LIMIT);
    SendMessageA(edit, WM_SETFONT, (WPARAM)GetStockObject(ANSI_FIXED_FONT), FALSE);
    UpdateWindow(frame);

    double start = Now();
    if (strcmp(way, "sampled") == 0) {
        SendMessageA(edit, WM_SETREDRAW, FALSE, 0);
        if (!Floor_Sample(edit, text))
            return 1;
        SendMessageA(edit, WM_SETTEXT, 0, (LPARAM)text.c_str());
        SendMessageA(edit, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(edit, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    } else if (strcmp(way, "settext") == 0 || strcmp(way, "wide") == 0) {
        SendMessageA(edit, WM_SETTEXT, 0, (LPARAM)text.c_str());
    } else if (strcmp(way, "streamin") == 0) {
        Stream s = { text.c_str(), text.size() };
        EDITSTREAM es = { (DWORD_PTR)&s, 0, Floor_Read };
        SendMessageA(edit, EM_STREAMIN, SF_TEXT, (LPARAM)&es);
    } else if (strcmp(way, "replacesel") == 0) {
        SendMessageA(edit, EM_REPLACESEL, FALSE, (LPARAM)text.c_str());
    } else if (strcmp(way, "noredraw") == 0) {
        SendMessageA(edit, WM_SETREDRAW, FALSE, 0);
        SendMessageA(edit, WM_SETTEXT, 0, (LPARAM)text.c_str());
        SendMessageA(edit, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(edit, NULL, TRUE);
    } else if (strcmp(way, "hidden") == 0) {
        ShowWindow(edit, SW_HIDE);
        SendMessageA(edit, WM_SETTEXT, 0, (LPARAM)text.c_str());
        ShowWindow(edit, SW_SHOW);
    } else {
        return 2;
    }
    UpdateWindow(frame);
    double elapsed = Now() - start;
    LRESULT length = SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0);
    DestroyWindow(frame);
    if ((size_t)length != text.size())
        return 1;
    printf("%.3f\n", elapsed);
    return 0;
}
