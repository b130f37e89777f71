/*
 * Display boxes: the scrolling, read-only text windows of every command.
 * A box belongs to the thread that opens it, which runs its messages in
 * DisplayBoxWait (modeless) or DisplayBoxModal; boxes of different threads
 * run side by side.
 */
#include <string.h>
#include "korvutil.h"
#include "korvfmt.h"
#include "displaybox_int.h"
#include "displaybox_res.h"
#include "displaybuf_fill.h"
#include "printengine.h"
#include "utilsint.h"
#include "headless.h"
#include "korvlazy.h"
#include <commctrl.h>

static_assert(DISPLAY_LIMIT == DISPLAY_TEXT_LIMIT, "one text limit for boxes and buffers");

#define DISPLAY_ROW_HEIGHT   20
#define DISPLAY_BUTTON_WIDTH 36
#define DISPLAY_PRINT_WIDTH  39
#define VUETRIX_INI "Vuetrix.Ini"

UINT displayFindMessage;

/* Module-wide on purpose, one per process: the layout units, the table,
 * the place of the next box, which every box of every thread in the process
 * shares, and the rich-edit control's own procedure, which every box's text
 * control passes its messages on to.  Not locked: boxes only store whole
 * rectangles and the one procedure, and two threads racing through the
 * first initialisation register the same class twice.
 *
 * The layout lock is the exception.  Wine's text layout keeps one list of
 * font caches for the whole process, and two threads that lay out text in a
 * font for the first time at the same moment both add an entry for it; the
 * second frees its own entry while the list still holds it, and the heap is
 * corrupt from then on (the process aborts in the rich-edit control's caret
 * code on a paragraph that was never wrapped, or faults while wrapping).  A
 * control lays out text in a new style when it is created, when it gets its
 * font and when text goes in, so those steps of every box in the process
 * take turns.  Nothing under the lock waits for another thread. */
static struct {
    bool initialised;
    HACCEL accelerators;
    int unitX, unitY, frameWidth, frameHeight;
    DisplayRect next;
    LONG open;          /* boxes of this process now open */
    WNDPROC textProc;   /* the rich-edit class's procedure */
    SRWLOCK layout;
} display = { false, NULL, 0, 0, 0, 0, {}, 0, NULL, SRWLOCK_INIT };

/* Added text goes into a box's control in batches rather than one call at
 * a time.  Under Wine each addition cost the control about 1.4 ms whatever
 * its size (measured per line of 65 characters: drawing off and on again
 * 0.7 ms, EM_REPLACESEL 0.27 ms, the selection 0.08 ms), so 4,000 lines
 * added one by one took 60 times as long as the same text in one piece;
 * with drawing kept off over the whole run, EM_REPLACESEL alone still made
 * it ten times as long.  Text that waits goes in once DISPLAY_PUT_MS have
 * passed since the last text went in, or DISPLAY_PUT_BYTES wait, from a
 * timer of the box when its thread serves its messages, and before
 * anything reads or changes the box: its own procedure, every export that
 * takes the box, and every message that reads or changes the control's
 * text, selection or view, whichever thread or process sends it.  The
 * first text of a box goes in at once, so that a long text that arrives in
 * one piece still sets the scroll bars from its sample. */
#define DISPLAY_PUT_MS    50
#define DISPLAY_PUT_BYTES 65536u
#define DISPLAY_PUT_TIMER 1

/* What a WM_COPYDATA to a box asks of it.  The box's text changes on the
 * box's own thread only, whichever thread calls the export, so that the
 * text that waits is the box thread's alone. */
enum {
    DISPLAY_DATA_ADD = 0x4B584401,  /* the text at the end (DisplayBoxAddText) */
    DISPLAY_DATA_REPLACE,           /* the text as the whole text */
    DISPLAY_DATA_PUT,               /* what waits, into the control now */
};

/* Holds the layout lock for as long as it lives. */
struct DisplayLayoutTurn {
    DisplayLayoutTurn() { AcquireSRWLockExclusive(&display.layout); }
    ~DisplayLayoutTurn() { ReleaseSRWLockExclusive(&display.layout); }
    DisplayLayoutTurn(const DisplayLayoutTurn &) = delete;
    DisplayLayoutTurn &operator=(const DisplayLayoutTurn &) = delete;
};

/* The columns and lines a new box shows when the settings name no size. */
#define DISPLAY_COLUMNS 80
#define DISPLAY_LINES   25

/* The metrics of the boxes' text font on the window's display (null: the
 * screen); false when they cannot be read. */
static bool DisplayBox_FontMetrics(HWND window, TEXTMETRICA *metrics)
{
    HDC dc = GetDC(window);
    if (dc == NULL)
        return false;
    HGDIOBJ old = SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
    BOOL measured = GetTextMetricsA(dc, metrics);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return measured != FALSE;
}

/* The size of a box whose text control shows DISPLAY_COLUMNS columns and
 * DISPLAY_LINES lines of the box's font beside and above its scroll bars,
 * within the screen's work area. */
static DisplayRect DisplayBox_FittingSize(void)
{
    DisplayRect size = { 0, 0, display.frameWidth + 24 * display.unitX,
                         display.frameHeight + 16 * display.unitY };
    TEXTMETRICA metrics;
    if (!DisplayBox_FontMetrics(NULL, &metrics))
        return size;
    /* A few pixels for the control's own margin around its text. */
    size.width = display.frameWidth + DISPLAY_COLUMNS * metrics.tmAveCharWidth +
        GetSystemMetrics(SM_CXVSCROLL) + 8;
    size.height = display.frameHeight + DISPLAY_ROW_HEIGHT + DISPLAY_LINES * metrics.tmHeight +
        GetSystemMetrics(SM_CYHSCROLL) + 4;
    RECT work;
    if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) {
        if (size.width > work.right - work.left)
            size.width = work.right - work.left;
        if (size.height > work.bottom - work.top)
            size.height = work.bottom - work.top;
    }
    return size;
}

/* Loads the table, registers the class and reads the box size, once per
 * process; false (after the message) while the table cannot be loaded. */
static bool DisplayBox_Initialise(void)
{
    WNDCLASSA wc;

    if (display.initialised)
        return true;
    /* The rich-edit control and the common controls are loaded with the
     * first box rather than with the library: a process that never opens a
     * box does not carry them (under Wine the common controls alone are
     * about 2,900 KiB of a resident process's working set). */
    LoadLibraryA("RICHED32.DLL");
    auto initCommonControls =
        KorvSystemProc<decltype(&InitCommonControls)>("comctl32.dll", "InitCommonControls");
    if (initCommonControls != NULL)
        initCommonControls();
    display.accelerators = LoadAcceleratorsA(utilInstance, "DisplayBoxAccel");
    if (display.accelerators == NULL) {
        UtilsMessage("A system error has occurred: Cannot load the Display accelerator table.");
        return false;
    }

    memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = DisplayBoxProc;
    wc.cbWndExtra = sizeof(DisplayBoxData *);
    wc.hInstance = utilInstance;
    wc.hCursor = LoadCursorA(NULL, (LPCSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = KORV_DISPLAYBOX_CLASS;
    RegisterClassA(&wc);    /* a second registration fails harmlessly */

    UtilsScreenUnits(&display.unitX, &display.unitY);
    display.frameWidth = 2 * GetSystemMetrics(SM_CXFRAME);
    display.frameHeight = GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME);

    DisplayRect fitting = DisplayBox_FittingSize();
    display.next.left = CW_USEDEFAULT;
    display.next.top = CW_USEDEFAULT;
    display.next.width = (int)GetPrivateProfileIntA("Display", "Width", fitting.width, VUETRIX_INI);
    display.next.height =
        (int)GetPrivateProfileIntA("Display", "Depth", fitting.height, VUETRIX_INI);
    displayFindMessage = RegisterWindowMessageA(FINDMSGSTRINGA);
    display.initialised = true;
    return true;
}

DisplayBoxData *DisplayBox_Data(HWND box)
{
    return (DisplayBoxData *)GetWindowLongPtrA(box, 0);
}

HWND DisplayBox_TextOf(HWND box)
{
    if (box == NULL || !IsWindow(box) || !DisplayBox_Initialise())
        return NULL;
    DisplayBoxData *data = DisplayBox_Data(box);
    if (data == NULL || !IsWindow(data->text))
        return NULL;
    return data->text;
}

char *DisplayBox_CopyText(HWND text, DWORD *length)
{
    DWORD size = (DWORD)SendMessageA(text, WM_GETTEXTLENGTH, 0, 0) + 1;
    char *copy = (char *)HeapAlloc(GetProcessHeap(), 0, size);
    if (copy == NULL) {
        UtilsMessage(DISPLAY_NO_MEMORY);
        return NULL;
    }
    *length = (DWORD)SendMessageA(text, WM_GETTEXT, size, (LPARAM)copy);
    copy[*length] = '\0';
    return copy;
}

bool DisplayBox_HasText(HWND box, HWND text)
{
    char title[255];
    if (SendMessageA(text, WM_GETTEXTLENGTH, 0, 0) > 0)
        return true;
    GetWindowTextA(box, title, sizeof title);
    UtilsMessage(DISPLAY_EMPTY, title);
    return false;
}

/* A text goes in with drawing off and is drawn once, when the thread next
 * paints, rather than at every step on the way. */
static void DisplayBox_Drawing(HWND control, bool on)
{
    SendMessageA(control, WM_SETREDRAW, on, 0);
    if (on)
        RedrawWindow(control, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

/* The rich-edit control lays out its whole text again each time one of its
 * scroll bars comes or goes, since its client area changes size; under Wine
 * that costs as much as taking the text, and a long text made both bars come,
 * one after the other.  So before a long text goes into an empty control, a
 * short sample of it (its first lines, more than the control shows, and its
 * widest line) sets both bars as the whole text will; the text that follows
 * replaces the sample, and the control never shows it.  True when the
 * control holds such a sample. */
static bool DisplayBox_SetScrollBarsFor(HWND control, const char *text, size_t length)
{
    RECT client;
    TEXTMETRICA metrics;
    if (!GetClientRect(control, &client) || !DisplayBox_FontMetrics(control, &metrics) ||
        metrics.tmHeight <= 0)
        return false;
    /* Twice the lines the control shows, so that the sample fills it even
     * once a horizontal bar has taken its height. */
    size_t rows = 2 * (size_t)(client.bottom / metrics.tmHeight) + 2;
    DisplaySample sample;
    if (!DisplayText_Sample(text, length, rows, &sample))
        return false;
    char *copy = (char *)HeapAlloc(GetProcessHeap(), 0, sample.head + sample.widestLength + 1);
    if (copy == NULL)
        return false;
    memcpy(copy, text, sample.head);
    memcpy(copy + sample.head, text + sample.widest, sample.widestLength);
    copy[sample.head + sample.widestLength] = '\0';
    SendMessageA(control, WM_SETTEXT, 0, (LPARAM)copy);
    HeapFree(GetProcessHeap(), 0, copy);
    return true;
}

/* Puts the caret at position at and brings it into view. */
static void DisplayBox_Caret(HWND text, LONG at)
{
    CHARRANGE range = { at, at };
    SendMessageA(text, EM_EXSETSEL, 0, (LPARAM)&range);
    SendMessageA(text, EM_SCROLLCARET, 0, 0);
}

/* Puts the caret at the end of the text, which is at position end.  The
 * out-of-range form finds the end without walking the text from its start
 * (as the control does for a position); where a control reads it as no
 * more than "no selection", the position is set as it stands. */
static void DisplayBox_CaretToEnd(HWND text, LONG end)
{
    CHARRANGE at;
    SendMessageA(text, EM_SETSEL, (WPARAM)-1, (LPARAM)-1);
    SendMessageA(text, EM_EXGETSEL, 0, (LPARAM)&at);
    if (at.cpMin != end || at.cpMax != end) {
        CHARRANGE range = { end, end };
        SendMessageA(text, EM_EXSETSEL, 0, (LPARAM)&range);
    }
}

/* The characters the control counts for a text of length bytes (one
 * character may take two bytes in some code pages). */
static size_t DisplayBox_Units(const char *text, size_t length)
{
    if (length == 0)
        return 0;
    int units = MultiByteToWideChar(CP_ACP, 0, text, (int)length, NULL, 0);
    return units > 0 ? (size_t)units : length;
}

/* The characters the control holds, asked of the control itself rather
 * than through the box's procedure for it, which would put in what waits. */
static size_t DisplayBox_Held(HWND control)
{
    return (size_t)CallWindowProcA(display.textProc, control, WM_GETTEXTLENGTH, 0, 0);
}

/* Puts text at the end of the control, and the caret at caret, so that the
 * view shows the start of the last addition. */
static void DisplayBox_PutText(DisplayBoxData *data, const char *text, size_t length, LONG caret)
{
    HWND control = data->text;
    LONG end = (LONG)DisplayBox_Held(control);
    data->putting = true;
    {
        DisplayLayoutTurn turn;
        DisplayBox_Drawing(control, false);
        if (end == 0 && DisplayBox_SetScrollBarsFor(control, text, length)) {
            SendMessageA(control, WM_SETTEXT, 0, (LPARAM)text);
        } else {
            DisplayBox_CaretToEnd(control, end);
            SendMessageA(control, EM_REPLACESEL, FALSE, (LPARAM)text);
        }
        DisplayBox_Caret(control, caret);
        DisplayBox_Drawing(control, true);
    }
    data->putting = false;
    data->lastPut = GetTickCount();
}

/* On the box's own thread: the text that waits, if any, into the control. */
static void DisplayBox_PutPending(HWND box)
{
    DisplayBoxData *data = DisplayBox_Data(box);
    if (data == NULL || data->putting || !data->pending.waiting)
        return;
    DisplayPending &p = data->pending;
    if (p.timer)
        KillTimer(box, DISPLAY_PUT_TIMER);
    /* The storage is taken out while its text goes in, so that nothing
     * added meanwhile can move it. */
    DisplayPending taken = p;
    p = DisplayPending();
    DisplayBox_PutText(data, taken.text ? taken.text : "", taken.length, taken.caret);
    if (p.text == NULL && taken.text) {
        p.text = taken.text;
        p.capacity = taken.capacity;
        p.text[0] = '\0';
    } else if (taken.text) {
        HeapFree(GetProcessHeap(), 0, taken.text);
    }
}

/* Appends a text to what waits; false when there is no memory for it. */
static bool DisplayBox_Pend(DisplayPending *p, const char *text, size_t length)
{
    if (p->length + length >= p->capacity) {
        size_t capacity = p->length + length + 1;
        if (capacity < DISPLAY_PUT_BYTES)
            capacity = DISPLAY_PUT_BYTES;
        HANDLE heap = GetProcessHeap();
        char *grown = (char *)(p->text ? HeapReAlloc(heap, 0, p->text, capacity) : HeapAlloc(heap, 0, capacity));
        if (grown == NULL)
            return false;
        p->text = grown;
        p->capacity = capacity;
    }
    memcpy(p->text + p->length, text, length);
    p->length += length;
    p->text[p->length] = '\0';
    return true;
}

/* DisplayBoxAddText on the box's own thread.  The limit counts what waits
 * as the control will count it. */
static int DisplayBox_Add(HWND box, const char *text, size_t length)
{
    DisplayBoxData *data = DisplayBox_Data(box);
    if (data == NULL || !IsWindow(data->text))
        return 0;
    DisplayPending &p = data->pending;
    size_t held = DisplayBox_Held(data->text) + p.units;
    if (held + length > DISPLAY_LIMIT)
        return 0;
    DWORD since = GetTickCount() - data->lastPut;
    bool due = !data->putting && (since >= DISPLAY_PUT_MS || length >= DISPLAY_PUT_BYTES);
    if (due && !p.waiting) {
        DisplayBox_PutText(data, text, length, (LONG)held);
        return 1;
    }
    if (!DisplayBox_Pend(&p, text, length)) {
        /* No memory to wait in: what waits goes in, then this text. */
        if (data->putting)
            return 0;
        DisplayBox_PutPending(box);
        DisplayBox_PutText(data, text, length, (LONG)held);
        return 1;
    }
    p.units += DisplayBox_Units(text, length);
    p.caret = (LONG)held;
    p.waiting = true;
    if (!due && !p.timer)
        p.timer = SetTimer(box, DISPLAY_PUT_TIMER, since < DISPLAY_PUT_MS ? DISPLAY_PUT_MS - since : 1,
                           NULL) != 0;
    if (due || !p.timer || p.length >= DISPLAY_PUT_BYTES)
        DisplayBox_PutPending(box);
    return 1;
}

/* DisplayBoxSetText and DisplayBufSetText on the box's own thread: the text
 * that waits goes with the rest. */
static int DisplayBox_OnReplace(HWND box, const char *text, size_t length)
{
    DisplayBoxData *data = DisplayBox_Data(box);
    if (data == NULL || !IsWindow(data->text) || data->putting)
        return 0;
    DisplayPending &p = data->pending;
    if (p.timer)
        KillTimer(box, DISPLAY_PUT_TIMER);
    p.timer = p.waiting = false;
    p.length = p.units = 0;
    HWND control = data->text;
    data->putting = true;
    {
        DisplayLayoutTurn turn;
        DisplayBox_Drawing(control, false);
        DisplayBox_SetScrollBarsFor(control, text, length);
        SendMessageA(control, WM_SETTEXT, 0, (LPARAM)text);
        DisplayBox_Caret(control, 0);
        DisplayBox_Drawing(control, true);
    }
    data->putting = false;
    data->lastPut = GetTickCount();
    return 1;
}

static LRESULT DisplayBox_OnCopyData(HWND box, const COPYDATASTRUCT *request)
{
    const char *text = (const char *)request->lpData;
    const char *end = request->cbData > 0 ? (const char *)memchr(text, '\0', request->cbData) : NULL;
    switch (request->dwData) {
    case DISPLAY_DATA_ADD:
        return end ? DisplayBox_Add(box, text, (size_t)(end - text)) : 0;
    case DISPLAY_DATA_REPLACE:
        return end ? DisplayBox_OnReplace(box, text, (size_t)(end - text)) : 0;
    case DISPLAY_DATA_PUT:
        DisplayBox_PutPending(box);
        return 1;
    }
    return 0;
}

/* Hands a request and its text to the box's own thread (a plain call when
 * that is the calling thread): the box's answer, or 0 when it is gone. */
static LRESULT DisplayBox_Ask(HWND box, ULONG_PTR request, const char *text, size_t length)
{
    COPYDATASTRUCT data = { request, text ? (DWORD)length + 1 : 0, (PVOID)text };
    return SendMessageA(box, WM_COPYDATA, 0, (LPARAM)&data);
}

static void DisplayBox_OnTimer(HWND box, UINT_PTR id)
{
    if (id == DISPLAY_PUT_TIMER)
        DisplayBox_PutPending(box);
}

/* The messages through which anyone reads or changes the control's text,
 * its selection or its view, the user too. */
static bool DisplayBox_TouchesText(UINT msg)
{
    return msg == WM_GETTEXT || msg == WM_GETTEXTLENGTH || msg == WM_SETTEXT ||
           (msg >= EM_GETSEL && msg <= EM_GETIMESTATUS) ||       /* the edit control's */
           (msg >= WM_USER && msg < WM_APP) ||                   /* the rich-edit control's */
           (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) || msg == WM_HSCROLL || msg == WM_VSCROLL ||
           (msg > WM_MOUSEMOVE && msg <= WM_MOUSELAST) || (msg >= WM_CUT && msg <= WM_UNDO) ||
           msg == WM_PRINT || msg == WM_PRINTCLIENT;
}

/* The box's procedure for its text control: what waits goes in before the
 * control is read or changed. */
static LRESULT CALLBACK DisplayBox_TextProc(HWND control, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (DisplayBox_TouchesText(msg))
        DisplayBox_PutPending(GetParent(control));
    return CallWindowProcA(display.textProc, control, msg, wParam, lParam);
}

/* The creation parameters of a box. */
struct DisplayBoxCreate {
    UINT buttons;
    int *result;
};

static HWND DisplayBox_Button(HWND box, const char *label, int id, int x, int width)
{
    HWND button = CreateWindowExA(0, "BUTTON", label, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                                  x, 0, width, DISPLAY_ROW_HEIGHT, box, (HMENU)(INT_PTR)id,
                                  utilInstance, NULL);
    if (button)
        SendMessageA(button, WM_SETFONT, (WPARAM)GetStockObject(ANSI_VAR_FONT), FALSE);
    return button;
}

/* The text control below the top row; OK and Cancel at the right end. */
static void DisplayBox_Layout(HWND box, int width, int height)
{
    DisplayBoxData *data = DisplayBox_Data(box);
    if (data == NULL)
        return;
    MoveWindow(data->text, 0, DISPLAY_ROW_HEIGHT, width, height - DISPLAY_ROW_HEIGHT, TRUE);
    if (data->ok && data->cancel) {
        MoveWindow(data->ok, width - 2 * DISPLAY_BUTTON_WIDTH, 0, DISPLAY_BUTTON_WIDTH, DISPLAY_ROW_HEIGHT, TRUE);
        MoveWindow(data->cancel, width - DISPLAY_BUTTON_WIDTH, 0, DISPLAY_BUTTON_WIDTH, DISPLAY_ROW_HEIGHT, TRUE);
    } else {
        HWND single = data->ok ? data->ok : data->cancel;
        MoveWindow(single, width - DISPLAY_BUTTON_WIDTH, 0, DISPLAY_BUTTON_WIDTH, DISPLAY_ROW_HEIGHT, TRUE);
    }
}

static BOOL DisplayBox_OnCreate(HWND box, const CREATESTRUCTA *create)
{
    const DisplayBoxCreate *params = (const DisplayBoxCreate *)create->lpCreateParams;
    DisplayBoxData *data = (DisplayBoxData *)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof *data);
    if (data == NULL)
        return FALSE;
    SetWindowLongPtrA(box, 0, (LONG_PTR)data);
    InterlockedIncrement(&display.open);
    data->result = params->result;

    data->text = CreateWindowExA(0, "RichEdit", "",
        WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | ES_READONLY | ES_NOHIDESEL |
        ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_MULTILINE,
        0, DISPLAY_ROW_HEIGHT, 0, 0, box, (HMENU)IDC_DISPLAY_TEXT, utilInstance, NULL);
    if (data->text == NULL)
        return FALSE;
    SendMessageA(data->text, EM_LIMITTEXT, 0, 0);
    /* The box counts on holding its whole limit, whatever the control's
     * own default is. */
    if ((DWORD)SendMessageA(data->text, EM_GETLIMITTEXT, 0, 0) < DISPLAY_LIMIT)
        SendMessageA(data->text, EM_EXLIMITTEXT, 0, DISPLAY_LIMIT);
    SendMessageA(data->text, WM_SETFONT, (WPARAM)GetStockObject(ANSI_FIXED_FONT), FALSE);
    display.textProc = (WNDPROC)GetWindowLongPtrA(data->text, GWLP_WNDPROC);
    SetWindowLongPtrA(data->text, GWLP_WNDPROC, (LONG_PTR)DisplayBox_TextProc);
    data->lastPut = GetTickCount() - DISPLAY_PUT_MS;    /* the first text goes in at once */

    UINT buttons = params->buttons & (DISPLAY_BUTTON_OK | DISPLAY_BUTTON_CANCEL);
    if (buttons == 0)
        buttons = DISPLAY_BUTTON_OK;
    if (buttons & DISPLAY_BUTTON_OK)
        data->ok = DisplayBox_Button(box, "OK", IDM_DISPLAY_OK, 0, DISPLAY_BUTTON_WIDTH);
    if (buttons & DISPLAY_BUTTON_CANCEL)
        data->cancel = DisplayBox_Button(box, "Cancel", IDM_DISPLAY_CANCEL, 0, DISPLAY_BUTTON_WIDTH);
    DisplayBox_Button(box, "Find", IDM_DISPLAY_FIND, 0, DISPLAY_BUTTON_WIDTH);
    DisplayBox_Button(box, "Save", IDM_DISPLAY_SAVE, DISPLAY_BUTTON_WIDTH, DISPLAY_BUTTON_WIDTH);
    DisplayBox_Button(box, "Print", IDM_DISPLAY_PRINT, 2 * DISPLAY_BUTTON_WIDTH, DISPLAY_PRINT_WIDTH);

    RECT client;
    GetClientRect(box, &client);
    DisplayBox_Layout(box, client.right, client.bottom);
    return TRUE;
}

static void DisplayBox_OnDestroy(HWND box)
{
    DisplayBox_EndFind(box);
}

static void DisplayBox_OnNcDestroy(HWND box)
{
    DisplayBoxData *data = DisplayBox_Data(box);
    if (data == NULL)
        return;
    SetWindowLongPtrA(box, 0, 0);
    if (data->pending.text)
        HeapFree(GetProcessHeap(), 0, data->pending.text);
    HeapFree(GetProcessHeap(), 0, data);
    InterlockedDecrement(&display.open);
}

/* Every move or resize of a box decides where the next one opens. */
static void DisplayBox_StorePlace(HWND box)
{
    RECT r;
    if (IsIconic(box) || !GetWindowRect(box, &r))
        return;
    display.next.left = r.left;
    display.next.top = r.top;
    display.next.width = r.right - r.left;
    display.next.height = r.bottom - r.top;
}

static void DisplayBox_OnEnterSizeMove(HWND box)
{
    DisplayBoxData *data = DisplayBox_Data(box);
    RECT r;
    if (data && GetWindowRect(box, &r)) {
        data->dragFrom.cx = r.right - r.left;
        data->dragFrom.cy = r.bottom - r.top;
    }
}

/* The user has finished moving or sizing a box: a size the user chose is
 * the size of the boxes to come, in this process and after a restart. */
static void DisplayBox_OnExitSizeMove(HWND box)
{
    DisplayBoxData *data = DisplayBox_Data(box);
    RECT r;
    if (data == NULL || IsIconic(box) || !GetWindowRect(box, &r))
        return;
    if (r.right - r.left == data->dragFrom.cx && r.bottom - r.top == data->dragFrom.cy)
        return;
    char width[16], depth[16];
    KorvFormat(width, sizeof width, "%ld", r.right - r.left);
    KorvFormat(depth, sizeof depth, "%ld", r.bottom - r.top);
    WritePrivateProfileStringA("Display", "Width", width, VUETRIX_INI);
    WritePrivateProfileStringA("Display", "Depth", depth, VUETRIX_INI);
}

static void DisplayBox_OnSize(HWND box, int width, int height)
{
    DisplayBox_PutPending(box);
    DisplayBox_StorePlace(box);
    DisplayBox_Layout(box, width, height);
}

static void DisplayBox_OnSetFocus(HWND box)
{
    DisplayBox_PutPending(box);
    DisplayBoxData *data = DisplayBox_Data(box);
    if (data && data->text)
        SetFocus(data->text);
}

static void DisplayBox_OnGetMinMaxInfo(MINMAXINFO *info)
{
    info->ptMinTrackSize.x = display.frameWidth + 11 * display.unitX;
    info->ptMinTrackSize.y = display.frameHeight + 12 * display.unitX;
}

/* OK or Cancel: the result is stored and the box goes. */
static void DisplayBox_Close(HWND box, int result)
{
    DisplayBoxData *data = DisplayBox_Data(box);
    if (data && data->result)
        *data->result = result;
    DestroyWindow(box);
}

static void DisplayBox_Print(HWND box)
{
    char title[256];
    DisplayBoxData *data = DisplayBox_Data(box);
    GetWindowTextA(box, title, sizeof title);
    PrintDisplayBoxText(box, data->text, title);
}

static void DisplayBox_OnCommand(HWND box, int id)
{
    DisplayBox_PutPending(box);
    switch (id) {
    case IDM_DISPLAY_OK:     DisplayBox_Close(box, 1); break;
    case IDM_DISPLAY_CANCEL: DisplayBox_Close(box, 2); break;
    case IDM_DISPLAY_FIND:   DisplayBox_Find(box); break;
    case IDM_DISPLAY_SAVE:   DisplayBox_Save(box); break;
    case IDM_DISPLAY_PRINT:  DisplayBox_Print(box); break;
    }
}

extern "C" LRESULT WINAPI DisplayBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == displayFindMessage && msg != 0) {
        DisplayBox_PutPending(hwnd);
        DisplayBox_OnFindMessage(hwnd, (const FINDREPLACEA *)lParam);
        return 0;
    }
    switch (msg) {
    case WM_CREATE:
        return DisplayBox_OnCreate(hwnd, (const CREATESTRUCTA *)lParam) ? 0 : -1;
    case WM_DESTROY:
        DisplayBox_OnDestroy(hwnd);
        return 0;
    case WM_NCDESTROY:
        DisplayBox_OnNcDestroy(hwnd);
        break;
    case WM_TIMER:
        DisplayBox_OnTimer(hwnd, wParam);
        return 0;
    case WM_COPYDATA:
        return DisplayBox_OnCopyData(hwnd, (const COPYDATASTRUCT *)lParam);
    case WM_MOVE:
        DisplayBox_StorePlace(hwnd);
        return 0;
    case WM_SIZE:
        DisplayBox_OnSize(hwnd, LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_ENTERSIZEMOVE:
        DisplayBox_OnEnterSizeMove(hwnd);
        return 0;
    case WM_EXITSIZEMOVE:
        DisplayBox_OnExitSizeMove(hwnd);
        return 0;
    case WM_SETFOCUS:
        DisplayBox_OnSetFocus(hwnd);
        return 0;
    case WM_GETMINMAXINFO:
        DisplayBox_OnGetMinMaxInfo((MINMAXINFO *)lParam);
        return 0;
    case WM_COMMAND:
        DisplayBox_OnCommand(hwnd, LOWORD(wParam));
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            DisplayBox_PutPending(hwnd);
            PostMessageA(hwnd, WM_COMMAND, IDM_DISPLAY_OK, 0);   /* closing counts as OK */
            return 0;
        }
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

/* Opens a box at the next box rectangle, cascading from the open ones;
 * null after the message when it cannot be created. */
static HWND DisplayBox_Open(HWND owner, const char *title, UINT buttons, int *result)
{
    DisplayBoxCreate params = { buttons, result };

    if (!DisplayBox_Initialise())
        return NULL;
    if (display.open > 0)
        display.next = DisplayRect_Cascade(display.next, GetSystemMetrics(SM_CXSIZE),
            GetSystemMetrics(SM_CYSIZE), GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    DisplayRect at = display.next;
    HWND box;
    {
        DisplayLayoutTurn turn;
        /* The box's background is never erased over its buttons: a box
         * dragged larger erased the OK button it had just moved there. */
        box = CreateWindowExA(0, KORV_DISPLAYBOX_CLASS, title ? title : "",
                              WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN, at.left,
                              at.top, at.width, at.height, owner, NULL, utilInstance, &params);
    }
    if (box == NULL)
        UtilsMessage("A system error has occurred: Cannot create a display window.");
    return box;
}

/* Shows an opened box in front with the focus in its text. */
static void DisplayBox_Show(HWND box)
{
    if (Headless_Active())
        return;
    ShowWindow(box, SW_SHOWNORMAL);
    UpdateWindow(box);
    SetForegroundWindow(box);
    SetFocus(box);
}

/* Headless use: the box's whole text goes to the observer and the box is
 * closed, as if the user had read it and pressed OK. */
static void DisplayBox_HandOver(HWND box)
{
    char title[256];
    DWORD length = 0;
    GetWindowTextA(box, title, sizeof title);
    char *text = DisplayBox_CopyText(DisplayBox_TextOf(box), &length);
    Headless_Ask(UTILS_BOX_DISPLAY, title, text ? text : "", 0);
    if (text)
        HeapFree(GetProcessHeap(), 0, text);
    DisplayBoxData *data = DisplayBox_Data(box);
    if (data && data->result)
        *data->result = DISPLAY_BUTTON_OK;
    DestroyWindow(box);
}

extern "C" HWND WINAPI DisplayBoxModeless(HWND owner, const char *title, const char *text,
                                          UINT buttons, int *result)
{
    HWND box = DisplayBox_Open(owner, title, buttons, result);
    if (box == NULL)
        return NULL;
    DisplayBoxData *data = DisplayBox_Data(box);
    if (data->ok)
        EnableWindow(data->ok, FALSE);
    if (data->cancel)
        EnableWindow(data->cancel, FALSE);
    if (text)
        DisplayBoxAddText(box, text);
    DisplayBox_Show(box);
    if (result)
        *result = 0;
    return box;
}

extern "C" int WINAPI DisplayBoxModal(HWND owner, const char *title, const char *text,
                                      UINT buttons, int *result)
{
    MSG msg;

    if (result == NULL)
        return -1;
    HWND box = DisplayBox_Open(owner, title, buttons, result);
    if (box == NULL)
        return 0;
    if (text)
        DisplayBoxAddText(box, text);
    if (Headless_Active()) {
        DisplayBox_HandOver(box);
        return *result = DISPLAY_BUTTON_OK;
    }
    DisplayBox_Show(box);
    if (owner)
        EnableWindow(owner, FALSE);
    *result = 0;
    /* The loop also ends when something else destroyed the box, or the
     * thread is asked to quit (the request is passed on). */
    while (*result == 0 && IsWindow(box)) {
        BOOL got = GetMessageA(&msg, NULL, 0, 0);
        if (got == 0)
            PostQuitMessage((int)msg.wParam);
        if (got <= 0)
            break;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    if (IsWindow(box))
        DestroyWindow(box);
    if (owner) {
        EnableWindow(owner, TRUE);
        SetFocus(owner);
    }
    return *result;
}

extern "C" int WINAPI DisplayBoxModelessEnable(HWND box)
{
    if (box == NULL || !IsWindow(box) || GetWindowLongPtrA(box, 0) == 0)
        return 0;
    DisplayBox_Ask(box, DISPLAY_DATA_PUT, NULL, 0);
    DisplayBoxData *data = DisplayBox_Data(box);
    if (data->ok)
        EnableWindow(data->ok, TRUE);
    if (data->cancel)
        EnableWindow(data->cancel, TRUE);
    SetForegroundWindow(box);
    SetFocus(box);
    return 1;
}

extern "C" int WINAPI DisplayBoxAddText(HWND box, const char *text)
{
    if (text == NULL || DisplayBox_TextOf(box) == NULL)
        return 0;
    size_t length = strlen(text);
    if (length > DISPLAY_LIMIT)
        return 0;
    return (int)DisplayBox_Ask(box, DISPLAY_DATA_ADD, text, length);
}

int DisplayBox_Replace(HWND box, const char *text)
{
    return (int)DisplayBox_Ask(box, DISPLAY_DATA_REPLACE, text, strlen(text));
}

extern "C" int WINAPI DisplayBoxSetText(HWND box, const char *text)
{
    if (DisplayBox_TextOf(box) == NULL || text == NULL)
        return 0;
    size_t length = strlen(text);
    if (length > DISPLAY_LIMIT)
        length = DISPLAY_LIMIT;
    char *copy = (char *)HeapAlloc(GetProcessHeap(), 0, length + 1);
    if (copy == NULL)
        return 0;
    memcpy(copy, text, length);
    copy[length] = '\0';
    int replaced = DisplayBox_Replace(box, copy);
    HeapFree(GetProcessHeap(), 0, copy);
    return replaced;
}

extern "C" int WINAPI DisplayBoxWait(HWND box)
{
    MSG msg;

    if (box == NULL || !IsWindow(box))
        return 0;
    DisplayBox_Ask(box, DISPLAY_DATA_PUT, NULL, 0);
    if (Headless_Active()) {
        DisplayBox_HandOver(box);
        return 1;
    }
    SetForegroundWindow(box);
    SetFocus(box);
    while (IsWindow(box)) {
        BOOL got = GetMessageA(&msg, box, 0, 0);
        if (got == 0)
            PostQuitMessage((int)msg.wParam);
        if (got <= 0)
            break;
        if (!DisplayBoxTranslateAccelerator(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    return 1;
}

extern "C" int WINAPI DisplayBoxTranslateAccelerator(MSG *msg)
{
    char className[sizeof KORV_DISPLAYBOX_CLASS + 1];

    if (msg == NULL || msg->hwnd == NULL || !display.initialised)
        return 0;
    /* The top-level window itself, not an owner: a dialog that a box owns
     * keeps its own keys. */
    HWND top = GetAncestor(msg->hwnd, GA_ROOT);
    if (top == NULL || GetClassNameA(top, className, sizeof className) == 0 ||
        strcmp(className, KORV_DISPLAYBOX_CLASS) != 0)
        return 0;
    return TranslateAcceleratorA(top, display.accelerators, msg);
}
