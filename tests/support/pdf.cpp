/*
 * Finds a newly printed PDF and turns it into pages of positioned words. The caller takes PdfNames
 * before printing and hands that set to WaitForPdf, which polls for a name not in it. WordBoxes
 * then has pdftotext write the word boxes as HTML, and ParseWordBoxes picks the page and word tags
 * out of that text. PdfPage::Lines later regroups the words into rows.
 */
#include <windows.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <map>
#include "korvtest.h"
#include "pdf.h"

using namespace korvtest;

static std::string UnixDir()
{
    const char *dir = getenv("KORV_PDF_DIR");
    return dir ? dir : "";
}

static std::string WindowsPath(const std::string &unixPath)
{
    std::string path = "Z:" + unixPath;
    for (char &c : path)
        if (c == '/')
            c = '\\';
    return path;
}

std::set<std::string> PdfNames()
{
    std::set<std::string> names;
    WIN32_FIND_DATAA find;
    HANDLE h = FindFirstFileA(WindowsPath(UnixDir() + "/*.pdf").c_str(), &find);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do
        names.insert(find.cFileName);
    while (FindNextFileA(h, &find));
    FindClose(h);
    return names;
}

/* Runs pdftotext on the Unix side (Wine starts Unix programs too); the
 * word boxes appear whole, or not at all when the PDF cannot be read yet. */
static std::string WordBoxes(const std::string &pdf)
{
    static int count;
    // The process id and the counter keep the names apart between test programs and between calls.
    // The file goes to the parent directory, outside the one searched for PDFs.
    std::string out = UnixDir() + "/../words" + std::to_string(GetCurrentProcessId()) + "-" +
                      std::to_string(++count);
    std::string command = "Z:\\bin\\sh -c \"pdftotext -bbox '" + pdf + "' '" + out + ".part' 2>/dev/null && mv '" +
                          out + ".part' '" + out + ".html'\"";
    STARTUPINFOA startup;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    if (!CreateProcessA(NULL, &command[0], NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process))
        return "";
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::string html = WindowsPath(out + ".html"), text;
    // A missing file reads as empty, so when pdftotext fails the wait runs its 5 seconds and the
    // result is empty.
    WaitUntil([&] {
        text = ReadFileText(html);
        return text.find("</doc>") != std::string::npos;
    }, 5000);
    DeleteFileA(html.c_str());
    return text;
}

static double Attribute(const std::string &tag, const char *name)
{
    size_t at = tag.find(std::string(name) + "=\"");
    // Skips the name, the equals sign and the opening quote; atof stops at the closing quote. For
    // xMin="72.5" that is 4 + 2 characters, giving 72.5. A missing attribute gives -1.
    return at == std::string::npos ? -1 : atof(tag.c_str() + at + strlen(name) + 2);
}

static std::vector<PdfPage> ParseWordBoxes(const std::string &html)
{
    std::vector<PdfPage> pages;
    size_t at = 0;
    while ((at = html.find('<', at)) != std::string::npos) {
        size_t end = html.find('>', at);
        if (end == std::string::npos)
            break;
        std::string tag = html.substr(at, end - at + 1);
        if (tag.compare(0, 6, "<page ") == 0) {
            pages.emplace_back();
        } else if (tag.compare(0, 6, "<word ") == 0 && !pages.empty()) {
            // The word is the raw text between its tags, so HTML entities such as &amp; stay as
            // written.
            size_t close = html.find("</word>", end);
            pages.back().words.push_back({ Attribute(tag, "xMin"), Attribute(tag, "yMin"),
                                           Attribute(tag, "xMax"), Attribute(tag, "yMax"),
                                           html.substr(end + 1, close - end - 1) });
        }
        at = end;
    }
    return pages;
}

std::vector<std::string> PdfPage::Lines() const
{
    std::map<long, std::string> rows;     /* by the baseline, in tenths of a point */
    for (const PdfWord &w : words) {
        // Rounding puts bottoms of 72.01 and 72.04 in one row (720), but 72.06 in the next (721).
        // The map's ascending keys give the order from top to bottom; within a row the words keep
        // the order of the HTML.
        std::string &row = rows[lround(w.yMax * 10)];
        row += (row.empty() ? "" : " ") + w.text;
    }
    std::vector<std::string> lines;
    for (auto &row : rows)
        lines.push_back(row.second);
    return lines;
}

PdfDocument WaitForPdf(const std::set<std::string> &before, unsigned long timeout)
{
    PdfDocument doc;
    WaitUntil([&] {
        for (const std::string &name : PdfNames())
            if (!before.count(name)) {
                // Set before the document is readable, so after a time-out a name can be present
                // while found is still false. Callers must go by found.
                doc.name = name;
                std::string html = WordBoxes(UnixDir() + "/" + name);
                if (html.empty())
                    return false;   /* still being written */
                doc.pages = ParseWordBoxes(html);
                doc.found = true;
                return true;
            }
        return false;
    }, timeout);
    return doc;
}
