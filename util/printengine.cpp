/*
 * The print engine: plain text line by line in 10-point Courier, tab stops
 * every eight characters (tabs become blanks, so that the columns are the
 * font's own whatever its metrics say), margins of a tenth of the page (at most an
 * inch), a new page at each form feed, and a modeless progress dialog
 * whose Cancel abandons the job.  Every library that prints links this
 * module with printabort.rc and exports PrintAbortProc and
 * PrintAbortDlgProc; the dialog comes from the resources of that library.
 */
#include <stdio.h>
#include <string.h>
#include <algorithm>
#include <windows.h>
#include <commdlg.h>
#include "korvlazy.h"
#include "korvutil.h"
#include "printabort_res.h"
#include "printengine.h"

/* The module that carries this copy of the engine. */
extern "C" IMAGE_DOS_HEADER __ImageBase;

#define PRINT_CAPTION "Print"
#define PRINT_TAB_WIDTH 8
/* The most characters of one line that are drawn, tabs expanded: a page of
 * 10-point Courier is well under 200 characters wide. */
#define PRINT_LINE_CHARS 1024

/* Module-wide on purpose: a job runs from PrintBegin to PrintEnd on one
 * thread, and one job at a time in each module that carries the engine.
 * busy is taken with an interlocked exchange, so that a second job asked
 * for meanwhile (another box, another Print command) is refused with a
 * message instead of sharing this state; the other operations act only
 * for the job's own thread. */
static struct {
    LONG busy;
    DWORD thread;           /* the job's thread */
    HDC dc;
    HFONT font;             /* ours to delete unless stockFont */
    bool stockFont;
    HWND dialog;            /* the "PrintAbortBox" dialog, or null */
    bool cancelled;         /* set by the dialog's Cancel, on the job's thread */
    bool pageOpen;
    int page;
    int line, left, top, bottom;
    int lineHeight;
} job;

static void Print_Message(HWND owner, const char *text, UINT icon)
{
    MessageBoxA(owner, text, PRINT_CAPTION, MB_OK | icon);
}

/* Releases whatever the job holds and lets the next job begin. */
static void Print_Release(void)
{
    if (job.dialog)
        DestroyWindow(job.dialog);
    if (job.dc)
        DeleteDC(job.dc);
    if (job.font && !job.stockFont)
        DeleteObject(job.font);
    LONG *busy = &job.busy;
    memset(&job, 0, sizeof job);
    InterlockedExchange(busy, 0);
}

static bool Print_IsJobThread(void)
{
    return job.busy && job.dialog && job.thread == GetCurrentThreadId();
}

/* The printer the user picks in the system's print dialog: its context,
 * or null (after a message unless the user cancelled). */
static HDC Print_ChoosePrinter(HWND owner)
{
    PRINTDLGA pd;
    memset(&pd, 0, sizeof pd);
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = owner;
    pd.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION;
    auto printDlg = KORV_COMDLG(PrintDlgA);
    auto extendedError = KORV_COMDLG(CommDlgExtendedError);
    BOOL chosen = printDlg && extendedError && printDlg(&pd);
    if (pd.hDevMode)
        GlobalFree(pd.hDevMode);
    if (pd.hDevNames)
        GlobalFree(pd.hDevNames);
    if (!chosen && extendedError && extendedError() == 0)
        return NULL;        /* the user cancelled */
    if (pd.hDC == NULL)
        Print_Message(owner, "A system error has occurred: Cannot get a context for printer", MB_ICONHAND);
    return pd.hDC;
}

/* 10-point Courier on the printer, or after the user's consent the stock
 * fixed-pitch font; false when the user declines.  The height asked for is
 * the character height (negative): as a cell height it would give about
 * 9-point characters in an outline font. */
static bool Print_CreateFont(HWND owner)
{
    LOGFONTA lf;
    memset(&lf, 0, sizeof lf);
    lf.lfHeight = -MulDiv(GetDeviceCaps(job.dc, LOGPIXELSY), 10, 72);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    strcpy(lf.lfFaceName, "Courier");
    job.font = CreateFontIndirectA(&lf);
    if (job.font)
        return true;
    if (MessageBoxA(owner, "Unable to create current font on printer, using the default font.",
                    PRINT_CAPTION, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDCANCEL)
        return false;
    job.font = (HFONT)GetStockObject(ANSI_FIXED_FONT);
    job.stockFont = true;
    return true;
}

/* Line height and margins for the printer. */
static void Print_Measure(void)
{
    TEXTMETRICA tm;
    HGDIOBJ previous = SelectObject(job.dc, job.font);
    GetTextMetricsA(job.dc, &tm);
    SelectObject(job.dc, previous);
    job.lineHeight = tm.tmHeight + tm.tmExternalLeading;

    int width = GetDeviceCaps(job.dc, HORZRES), height = GetDeviceCaps(job.dc, VERTRES);
    job.left = std::min(width / 10, GetDeviceCaps(job.dc, LOGPIXELSX));
    job.top = std::min(height / 10, GetDeviceCaps(job.dc, LOGPIXELSY));
    job.bottom = height - job.top;
}

int PrintBegin(HWND owner)
{
    if (InterlockedCompareExchange(&job.busy, 1, 0) != 0) {
        Print_Message(owner, "A print job is already running; try again when it has ended.",
                      MB_ICONEXCLAMATION);
        return 0;
    }
    job.dc = Print_ChoosePrinter(owner);
    if (job.dc == NULL || !Print_CreateFont(owner)) {
        Print_Release();
        return 0;
    }
    Print_Measure();
    SetAbortProc(job.dc, PrintAbortProc);

    DOCINFOA doc;
    memset(&doc, 0, sizeof doc);
    doc.cbSize = sizeof doc;
    doc.lpszDocName = "Print";
    if (StartDocA(job.dc, &doc) <= 0) {
        Print_Message(owner, "Unable to start print job.", MB_ICONEXCLAMATION);
        Print_Release();
        return 0;
    }
    job.cancelled = false;
    job.thread = GetCurrentThreadId();
    job.dialog = CreateDialogParamA((HINSTANCE)&__ImageBase, IDD_PRINTABORTBOX, owner,
                                    PrintAbortDlgProc, 0);
    if (job.dialog == NULL) {
        Print_Message(owner, "A system error has occurred: Unable to open the Print dialog.",
                      MB_ICONEXCLAMATION);
        AbortDoc(job.dc);
        Print_Release();
        return 0;
    }
    ShowWindow(job.dialog, SW_SHOW);
    UpdateWindow(job.dialog);
    job.line = job.bottom;
    job.page = 0;
    return 1;
}

int PrintNewPage(void)
{
    if (!Print_IsJobThread() || job.cancelled)
        return 0;
    if (job.line == job.top)
        return 1;           /* nothing on this page yet */
    if (job.pageOpen) {
        job.pageOpen = false;
        if (EndPage(job.dc) <= 0)
            return 0;
    }
    if (StartPage(job.dc) <= 0)
        return 0;
    job.pageOpen = true;
    SelectObject(job.dc, job.font);
    job.line = job.top;
    job.page++;
    char text[32];
    _snprintf(text, sizeof text, "Page %i", job.page);
    text[sizeof text - 1] = '\0';
    SetDlgItemTextA(job.dialog, IDC_PRINT_PAGE, text);
    return 1;
}

/* The line with each tab replaced by blanks up to the next multiple of
 * PRINT_TAB_WIDTH characters, cut at PRINT_LINE_CHARS; its length.  Tab
 * stops measured in the font's average width (TabbedTextOutA) miss the
 * character columns wherever the printer draws the glyphs narrower or
 * wider than the metrics say, as Ghostscript's URW fonts do. */
static int Print_ExpandTabs(const char *text, char *out)
{
    int length = 0;
    for (; *text && length < PRINT_LINE_CHARS; text++) {
        if (*text != '\t') {
            out[length++] = *text;
            continue;
        }
        do
            out[length++] = ' ';
        while (length % PRINT_TAB_WIDTH != 0 && length < PRINT_LINE_CHARS);
    }
    return length;
}

int PrintLine(const char *text)
{
    if (!Print_IsJobThread() || job.cancelled)
        return 0;
    /* Cancel is seen before every line, not only when the system spools. */
    if (!PrintAbortProc(job.dc, 0))
        return 0;
    if (job.line >= job.bottom && !PrintNewPage())
        return 0;
    if (text[0] == '\f') {
        job.line = job.bottom;  /* the next line starts a new page */
    } else {
        char line[PRINT_LINE_CHARS];
        TextOutA(job.dc, job.left, job.line, line, Print_ExpandTabs(text, line));
    }
    job.line += job.lineHeight;
    return 1;
}

void PrintStatus(const char *text)
{
    if (Print_IsJobThread())
        SetDlgItemTextA(job.dialog, IDC_PRINT_JOB, text);
}

void PrintEnd(void)
{
    if (!Print_IsJobThread())
        return;
    if (job.cancelled) {
        /* Abandoned: the spooler drops what it holds and nothing prints. */
        AbortDoc(job.dc);
    } else {
        SetDlgItemTextA(job.dialog, IDC_PRINT_PAGE, "Formatting page");
        if (job.pageOpen)
            EndPage(job.dc);
        EndDoc(job.dc);
    }
    Print_Release();
}

/* Keeps the progress dialog answering while the job runs; 0 once the user
 * has cancelled. */
extern "C" BOOL CALLBACK PrintAbortProc(HDC dc, int error)
{
    (void)dc;
    (void)error;
    MSG msg;
    while (!job.cancelled && PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (job.dialog == NULL || !IsDialogMessageA(job.dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    return !job.cancelled;
}

static INT_PTR PrintAbort_OnInitDialog(HWND dialog)
{
    SetForegroundWindow(dialog);
    return TRUE;
}

static INT_PTR PrintAbort_OnCommand(int id)
{
    if (id != IDC_PRINT_CANCEL)
        return FALSE;
    job.cancelled = true;
    return TRUE;
}

extern "C" INT_PTR CALLBACK PrintAbortDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    switch (msg) {
    case WM_INITDIALOG: return PrintAbort_OnInitDialog(dialog);
    case WM_COMMAND:    return PrintAbort_OnCommand(LOWORD(wParam));
    default:            return FALSE;
    }
}
