#include <gtest/gtest.h>
#include <windows.h>
#include <winspool.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include <string>
#include <vector>
#include "korvtest.h"
#include "korvutil.h"
#include "pdf.h"
#include "printabort_res.h"
#include "printengine.h"

using namespace korvtest;

/* This program carries its own copy of the engine, as every library that
 * prints does; the display-box tests print through the utility library's. */

/* The system's print dialog of the thread (the engine's own dialog has the
 * same caption but no OK). */
static HWND WaitForPrintDialog(DWORD threadId)
{
    HWND dialog = NULL;
    WaitUntil([&] {
        dialog = WaitForWindow("#32770", "Print", threadId, 100);
        return dialog && FindChild(dialog, "Button", "OK");
    });
    return dialog;
}

/* Picks "PDF" in the thread's print dialog and presses OK. */
static bool ChoosePdfPrinter(DWORD threadId)
{
    HWND dialog = WaitForPrintDialog(threadId);
    if (dialog == NULL)
        return false;
    HWND printers = FindChild(dialog, "ComboBox", nullptr);
    EXPECT_NE(printers, nullptr);
    LRESULT index = SendMessageA(printers, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)"PDF");
    EXPECT_NE(index, CB_ERR) << "the PDF printer is listed";
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(printers), CBN_SELCHANGE),
                 (LPARAM)printers);
    EXPECT_EQ(WindowText(printers), "PDF");
    PressButton(dialog, "OK");
    return WaitGone(dialog);
}

/* The engine's progress dialog of the thread. */
static HWND WaitForAbortDialog(DWORD threadId)
{
    HWND dialog = NULL;
    WaitUntil([&] {
        dialog = WaitForWindow("#32770", "Print", threadId, 100);
        return dialog && GetDlgItem(dialog, IDC_PRINT_JOB);
    });
    return dialog;
}

static std::string ItemText(HWND dialog, int id)
{
    return WindowText(GetDlgItem(dialog, id));
}

static BOOL CALLBACK FindAbortDialog(HWND window, LPARAM found)
{
    if (GetDlgItem(window, IDC_PRINT_JOB))
        *(HWND *)found = window;
    return TRUE;
}

/* Prints the lines as one job on a thread of its own, with the print
 * dialog answered as a user would; the document that comes out.  The
 * page numbers that the progress dialog showed go to pageLabels. */
static PdfDocument PrintLines(const std::vector<std::string> &lines,
                              std::vector<std::string> *pageLabels = nullptr)
{
    std::set<std::string> before = PdfNames();
    Thread job = StartThread([&] {
        if (!PrintBegin(NULL))
            return 0;
        HWND dialog = NULL;
        EnumThreadWindows(GetCurrentThreadId(), FindAbortDialog, (LPARAM)&dialog);
        auto notePage = [&] {
            std::string label = ItemText(dialog, IDC_PRINT_PAGE);
            if (pageLabels && (pageLabels->empty() || pageLabels->back() != label))
                pageLabels->push_back(label);
        };
        PrintNewPage();
        notePage();
        for (const std::string &line : lines) {
            PrintLine(line.c_str());
            notePage();
        }
        PrintEnd();
        return 1;
    });
    EXPECT_TRUE(ChoosePdfPrinter(job.id));
    DWORD begun = 0;
    EXPECT_TRUE(Join(job, &begun));
    EXPECT_EQ(begun, 1u);
    return WaitForPdf(before);
}

/* What the engine reads of the PDF printer, in points from the paper's top
 * left: the line height of the 10-point Courier that the printer's fonts
 * give, and the margins, a tenth of the printable area and at most an
 * inch, behind the printer's unprintable edge.  The font packages of the
 * machine decide which face stands in for Courier, so every expectation
 * about where a line falls is taken from here. */
struct PdfPrinterMetrics {
    double lineHeight = 0, left = 0, top = 0;
    int linesPerPage = 0;
};

static PdfPrinterMetrics ReadPdfPrinterMetrics()
{
    PdfPrinterMetrics m;
    /* Wine learns the CUPS printers when the spooler is first asked for
     * them; the print dialog does that, a bare CreateDC does not. */
    DWORD needed = 0, count = 0;
    EnumPrintersA(PRINTER_ENUM_LOCAL, NULL, 2, NULL, 0, &needed, &count);
    HDC dc = CreateDCA("WINSPOOL", "PDF", NULL, NULL);
    EXPECT_NE(dc, nullptr) << "the PDF printer";
    if (dc == NULL)
        return m;
    int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    LOGFONTA lf;
    memset(&lf, 0, sizeof lf);
    lf.lfHeight = -MulDiv(dpiY, 10, 72);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    strcpy(lf.lfFaceName, "Courier");
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, previous);
    DeleteObject(font);

    int width = GetDeviceCaps(dc, HORZRES), height = GetDeviceCaps(dc, VERTRES);
    int left = std::min(width / 10, dpiX), top = std::min(height / 10, dpiY);
    int lineHeight = tm.tmHeight + tm.tmExternalLeading;
    /* A page takes lines while the next one starts above the bottom margin. */
    m.linesPerPage = (height - 2 * top + lineHeight - 1) / lineHeight;
    m.lineHeight = lineHeight * 72.0 / dpiY;
    m.left = (GetDeviceCaps(dc, PHYSICALOFFSETX) + left) * 72.0 / dpiX;
    m.top = (GetDeviceCaps(dc, PHYSICALOFFSETY) + top) * 72.0 / dpiY;
    DeleteDC(dc);
    return m;
}

class Print : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(getenv("KORV_PDF_DIR"), nullptr) << "the CUPS peer is not running";
        WriteSettings("");
    }
};

struct FormFeedCase {
    const char *name;
    std::vector<std::string> lines;
    std::vector<std::vector<std::string>> pages;
};

static void PrintTo(const FormFeedCase &c, std::ostream *os) { *os << c.name; }

class PrintFormFeeds : public Print, public testing::WithParamInterface<FormFeedCase> {};

TEST_P(PrintFormFeeds, StartNewPagesAndAreNotPrinted)
{
    const FormFeedCase &c = GetParam();
    std::vector<std::string> labels;
    PdfDocument doc = PrintLines(c.lines, &labels);
    ASSERT_TRUE(doc.found);
    ASSERT_EQ(doc.pages.size(), c.pages.size());
    std::vector<std::string> numbered;
    for (size_t i = 0; i < c.pages.size(); i++) {
        EXPECT_EQ(doc.pages[i].Lines(), c.pages[i]) << "page " << i + 1;
        numbered.push_back("Page " + std::to_string(i + 1));
    }
    EXPECT_EQ(labels, numbered) << "the progress dialog counts the pages";
}

INSTANTIATE_TEST_SUITE_P(Table, PrintFormFeeds, testing::Values(
    FormFeedCase{ "OneFormFeed", { "first", "\f", "second" }, { { "first" }, { "second" } } },
    FormFeedCase{ "TextAfterTheFormFeedIsDropped", { "first", "\fdropped", "second" },
                  { { "first" }, { "second" } } },
    FormFeedCase{ "TwoInARowLeaveAnEmptyPage", { "first", "\f", "\f", "second" },
                  { { "first" }, {}, { "second" } } },
    FormFeedCase{ "AtTheStartTheFirstPageIsEmpty", { "\f", "first" }, { {}, { "first" } } },
    FormFeedCase{ "AtTheEndNoExtraPage", { "first", "\f" }, { { "first" } } }),
    [](const testing::TestParamInfo<FormFeedCase> &info) { return std::string(info.param.name); });

/* Enough lines for two full pages and part of a third. */
static int LinesForThreePages()
{
    return ReadPdfPrinterMetrics().linesPerPage * 5 / 2;
}

TEST_F(Print, TwoAndAHalfPagesOfLinesAreThreeNumberedPages)
{
    std::vector<std::string> lines(LinesForThreePages(), "line"), labels;
    PdfDocument doc = PrintLines(lines, &labels);
    ASSERT_TRUE(doc.found);
    EXPECT_EQ(doc.pages.size(), 3u);
    EXPECT_EQ(labels, std::vector<std::string>({ "Page 1", "Page 2", "Page 3" }));
}

/* Tabs stop every eight characters from the left margin, on the columns
 * of the glyphs the printer really draws, whatever the font's metrics say
 * (a word that touches the next one would be read back as one). */
TEST_F(Print, TabsAlignToEightCharacterColumns)
{
    PdfDocument doc = PrintLines({ "12345678", "\tA", "123456\tB", "12345678\tC", "x\ty\tZ" });
    ASSERT_TRUE(doc.found);
    ASSERT_EQ(doc.pages.size(), 1u);
    struct { const char *text; int column; } expected[] = {
        { "12345678", 0 }, { "A", 8 }, { "123456", 0 }, { "B", 8 }, { "12345678", 0 }, { "C", 16 },
        { "x", 0 }, { "y", 8 }, { "Z", 16 },
    };
    std::vector<PdfWord> w = doc.pages[0].words;
    std::sort(w.begin(), w.end(), [](const PdfWord &a, const PdfWord &b) {
        return lround(a.yMax) != lround(b.yMax) ? a.yMax < b.yMax : a.xMin < b.xMin;
    });
    ASSERT_EQ(w.size(), sizeof expected / sizeof expected[0]);
    /* One column is one printed character of the fixed-pitch font: an
     * eighth of the first line's eight characters. */
    const double column = (w[0].xMax - w[0].xMin) / 8, left = w[0].xMin;
    for (size_t i = 0; i < w.size(); i++) {
        EXPECT_EQ(w[i].text, expected[i].text);
        EXPECT_NEAR(w[i].xMin, left + expected[i].column * column, 0.5) << w[i].text;
    }
}

/* The margins are a tenth of the page, at most an inch. */
TEST_F(Print, LinesStartAtTheMargins)
{
    PdfDocument doc = PrintLines({ "top line" });
    ASSERT_TRUE(doc.found);
    ASSERT_EQ(doc.pages.size(), 1u);
    ASSERT_FALSE(doc.pages[0].words.empty());
    const PdfWord &first = doc.pages[0].words[0];
    PdfPrinterMetrics m = ReadPdfPrinterMetrics();
    /* The word's box starts at the margin; its top is the glyphs' top, at
     * most a line below where the line starts. */
    EXPECT_NEAR(first.xMin, m.left, 1.0);
    EXPECT_GE(first.yMin, m.top - 1.0);
    EXPECT_LT(first.yMin, m.top + m.lineHeight);
}

/* A job on a thread of its own: PrintBegin, the first page and three
 * lines, then a pause until the test lets it go on, then one more line. */
struct PausedJob {
    HANDLE paused = CreateEventA(NULL, TRUE, FALSE, NULL);
    HANDLE resume = CreateEventA(NULL, TRUE, FALSE, NULL);
    int lastLine = -1;
    Thread thread;

    /* Starts the job, picks the printer and waits for the pause. */
    bool Start()
    {
        thread = StartThread([this] {
            if (!PrintBegin(NULL))
                return 0;
            PrintNewPage();
            PrintStatus("Printing\r\nReport");
            for (int i = 0; i < 3; i++)
                PrintLine("before the pause");
            SetEvent(paused);
            /* Answers messages sent to its windows (the test reads their
             * texts) but leaves posted ones, such as a click on Cancel,
             * for the engine to find. */
            while (MsgWaitForMultipleObjects(1, &resume, FALSE, INFINITE, QS_SENDMESSAGE) != WAIT_OBJECT_0) {
                MSG msg;
                PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
            }
            lastLine = PrintLine("after the pause");
            PrintEnd();
            return 1;
        });
        return ChoosePdfPrinter(thread.id) && WaitForSingleObject(paused, kTimeout) == WAIT_OBJECT_0;
    }
    ~PausedJob()
    {
        CloseHandle(paused);
        CloseHandle(resume);
    }
};

TEST_F(Print, CancelStopsBeforeTheNextLineAndNothingPrints)
{
    std::set<std::string> before = PdfNames();
    PausedJob job;
    ASSERT_TRUE(job.Start());
    HWND dialog = WaitForAbortDialog(job.thread.id);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ItemText(dialog, IDC_PRINT_JOB), "Printing\r\nReport");
    EXPECT_EQ(ItemText(dialog, IDC_PRINT_PAGE), "Page 1");
    EXPECT_EQ(ButtonLabels(dialog), std::vector<std::string>({ "Cancel" }));

    PressButton(dialog, "Cancel");
    SetEvent(job.resume);
    ASSERT_TRUE(Join(job.thread));
    EXPECT_EQ(job.lastLine, 0) << "the line after Cancel is refused";
    EXPECT_FALSE(IsWindow(dialog));

    /* The queue prints in order: once a later job is out, the cancelled
     * one would have been out before it. */
    PdfDocument next = PrintLines({ "the next job" });
    ASSERT_TRUE(next.found);
    EXPECT_EQ(PdfNames().size(), before.size() + 1) << "only the next job came out";
    ASSERT_EQ(next.pages.size(), 1u);
    EXPECT_EQ(next.pages[0].Lines(), std::vector<std::string>({ "the next job" }));
}

/* The engine holds one job at a time: a second is refused with a message
 * and the first goes on unharmed. */
TEST_F(Print, SecondJobWhileOneRunsIsRefused)
{
    std::set<std::string> before = PdfNames();
    PausedJob job;
    ASSERT_TRUE(job.Start());

    Thread second = StartThread([] { return (DWORD)PrintBegin(NULL); });
    HWND box = WaitForWindow("#32770", "Print", second.id);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(FindChild(box, "ComboBox", nullptr)) << "no print dialog for the second job";
    EXPECT_NE(FindChild(box, "Static", "A print job is already running; try again when it has ended."),
              nullptr);
    PressButton(box, "OK");
    DWORD begun = 1;
    ASSERT_TRUE(Join(second, &begun));
    EXPECT_EQ(begun, 0u);
    EXPECT_EQ(PrintLine("from another thread"), 0) << "only the job's thread prints";

    SetEvent(job.resume);
    ASSERT_TRUE(Join(job.thread));
    EXPECT_EQ(job.lastLine, 1);
    PdfDocument doc = WaitForPdf(before);
    ASSERT_TRUE(doc.found);
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(doc.pages[0].Lines(), std::vector<std::string>({ "before the pause", "before the pause",
                                                               "before the pause", "after the pause" }));
}

TEST_F(Print, CancelInThePrintDialogPrintsNothing)
{
    Thread job = StartThread([] { return (DWORD)PrintBegin(NULL); });
    HWND dialog = WaitForPrintDialog(job.id);
    ASSERT_NE(dialog, nullptr);
    PressButton(dialog, "Cancel");
    DWORD begun = 1;
    ASSERT_TRUE(Join(job, &begun));
    EXPECT_EQ(begun, 0u) << "no job, and no message";
    EXPECT_EQ(WaitForWindow("#32770", nullptr, job.id, 200), nullptr);
}

/* The display box's Print button, through the utility library's engine. */
static std::string Numbered(int count)
{
    std::string text;
    char line[32];
    for (int i = 1; i <= count; i++) {
        _snprintf(line, sizeof line, "Line %03d\r\n", i);
        text += line;
    }
    return text;
}

/* Opens a display box with the text on a thread of its own, which runs it
 * until it is closed. */
static Thread OpenBox(const std::string &title, const std::string &text)
{
    return StartThread([title, text] {
        HWND box = DisplayBoxModeless(NULL, title.c_str(), text.c_str(), 1, NULL);
        if (box == NULL)
            return 0;
        DisplayBoxModelessEnable(box);
        DisplayBoxWait(box);
        return 1;
    });
}

/* Presses Print in a box of that text, picks the PDF printer, closes the
 * box; the document that comes out. */
static PdfDocument PrintBox(const std::string &title, const std::string &text)
{
    std::set<std::string> before = PdfNames();
    Thread thread = OpenBox(title, text);
    HWND box = WaitForWindow("DisplayBoxWClass", title.c_str(), thread.id);
    EXPECT_NE(box, nullptr);
    EXPECT_TRUE(PressButton(box, "Print"));
    EXPECT_TRUE(ChoosePdfPrinter(thread.id));
    PdfDocument doc = WaitForPdf(before);
    PressButton(box, "OK");
    Join(thread);
    return doc;
}

TEST_F(Print, DisplayBoxOfTwoAndAHalfPagesPrintsThreePages)
{
    const int count = LinesForThreePages();
    PdfDocument doc = PrintBox("Report", Numbered(count));
    ASSERT_TRUE(doc.found);
    ASSERT_EQ(doc.pages.size(), 3u);
    std::vector<std::string> all;
    for (const PdfPage &page : doc.pages)
        for (const std::string &line : page.Lines())
            all.push_back(line);
    std::vector<std::string> expected;
    for (int i = 1; i <= count; i++) {
        char line[32];
        _snprintf(line, sizeof line, "Line %03d", i);
        expected.push_back(line);
    }
    EXPECT_EQ(all, expected);
    /* Full pages hold as many lines as fit between the margins. */
    size_t perPage = (size_t)ReadPdfPrinterMetrics().linesPerPage;
    EXPECT_EQ(doc.pages[0].Lines().size(), perPage);
    EXPECT_EQ(doc.pages[1].Lines().size(), perPage);
}

/* A line longer than the line buffer is cut there; the rest of the box
 * prints as it should. */
TEST_F(Print, DisplayBoxCutsLongLines)
{
    PdfDocument doc = PrintBox("Wide", "start " + std::string(600, 'x') + "\r\nnext line\r\n");
    ASSERT_TRUE(doc.found);
    ASSERT_EQ(doc.pages.size(), 1u);
    std::vector<std::string> lines = doc.pages[0].Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 7), "start x") << "as far as the page is wide";
    EXPECT_LT(lines[0].size(), 256u);
    EXPECT_EQ(lines[1], "next line");
}

TEST_F(Print, EmptyDisplayBoxSaysSo)
{
    Thread thread = OpenBox("Nothing here", "");
    HWND box = WaitForWindow("DisplayBoxWClass", "Nothing here", thread.id);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(PressButton(box, "Print"));
    HWND message = WaitForMsgBox(thread.id);
    ASSERT_NE(message, nullptr) << "an empty control still counts one line; no print dialog";
    EXPECT_EQ(ReadMsgBox(message).text, "The display box \"Nothing here\" is empty.");
    PressButton(message, "OK");
    WaitGone(message);
    PressButton(box, "OK");
    Join(thread);
}
