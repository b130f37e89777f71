/*
 * The PDF printer of the tests: each printed document becomes a new .pdf
 * in $KORV_PDF_DIR, read back with pdftotext's word boxes.
 */
#ifndef PRINT_PDF_H
#define PRINT_PDF_H

#include <set>
#include <string>
#include <vector>

struct PdfWord {
    double xMin, yMin, xMax, yMax;  /* points, from the page's top left */
    std::string text;
};
struct PdfPage {
    std::vector<PdfWord> words;
    std::vector<std::string> Lines() const;    /* words joined by blanks, top to bottom */
};
struct PdfDocument {
    bool found = false;
    std::string name;
    std::vector<PdfPage> pages;
};

/* The documents printed so far (file names). */
std::set<std::string> PdfNames();
/* Waits for a document that is not among those named before and reads it. */
PdfDocument WaitForPdf(const std::set<std::string> &before, unsigned long timeout = 30000);

#endif
