/*
 * Grep's reading of one file: the reader's filter is made once from what
 * every match requires, and each piece the reader hands out is matched.
 */
#include <stdlib.h>
#include <string.h>
#include "grepscan.h"

/* One read; a block much larger than a line costs a fraction of reading
 * line by line under Wine. */
static const size_t kBlock = 256 * 1024;

bool GrepScanInit(GrepScan *scan, RegexProgram *program, const unsigned char *fold,
                  GrepLowerFn lowerLine, RegexErrorFn error)
{
    memset(scan, 0, sizeof *scan);
    scan->program = program;
    scan->fold = fold;
    scan->lowerLine = fold ? lowerLine : nullptr;
    scan->error = error;
    TextFilter_Init(&scan->filter, fold);
    scan->buffer = (char *)malloc(kBlock);
    if (scan->buffer == nullptr)
        return false;

    /* A lower-casing that is not byte by byte gives no block search. */
    if (scan->lowerLine)
        return true;
    const char *texts[TEXT_LITERALS];
    size_t lengths[TEXT_LITERALS];
    int count = RegexRequiredLiterals(program, texts, lengths, TEXT_LITERALS);
    for (int i = 0; i < count; i++)
        TextFilter_AddLiteral(&scan->filter, texts[i], lengths[i]);
    if (count == 0 && program->firstSetUsable) {
        scan->filter.useSet = 1;
        for (unsigned c = 1; c < 256; c++) {
            unsigned folded = fold ? fold[c] : c;
            scan->filter.set[c] = (program->firstSet[folded >> 3] >> (folded & 7)) & 1;
        }
    }
    return true;
}

void GrepScanFree(GrepScan *scan)
{
    free(scan->buffer);
    scan->buffer = nullptr;
}

void GrepScanStart(GrepScan *scan, TextRead read, void *context)
{
    TextLines_Init(&scan->lines, read, context, scan->buffer, kBlock, GREP_PIECE);
    scan->lines.ctrlZEnds = 1;
}

int GrepScanNext(GrepScan *scan, unsigned *number, const char **text)
{
    const char *piece;
    size_t length;
    int got;
    while ((got = TextLines_NextCandidate(&scan->lines, &scan->filter, &piece, &length)) > 0) {
        memcpy(scan->text, piece, length);
        scan->text[length] = '\0';
        const char *subject = scan->text;
        if (scan->lowerLine) {
            memcpy(scan->lowered, scan->text, length + 1);
            scan->lowerLine(scan->lowered);
            subject = scan->lowered;
        } else if (scan->fold) {
            for (size_t i = 0; i <= length; i++)
                scan->lowered[i] = (char)scan->fold[(unsigned char)scan->text[i]];
            subject = scan->lowered;
        }
        if (RegexExecute(scan->program, subject, scan->error)) {
            *number = scan->lines.number;
            *text = scan->text;
            return 1;
        }
    }
    return got;
}
