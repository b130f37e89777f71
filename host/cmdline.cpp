/*
 * Splits a typed line into its command word and the rest, then joins the word's expansion with
 * that rest and cuts the copy into arguments in place. One span routine decides where an argument
 * begins and ends. Path completion uses it too, so both agree on word boundaries.
 */
#include <string.h>
#include "cmdline.h"

const char *Cmdline_CommandWord(const char *typed, char *word, size_t wordSize)
{
    while (*typed == ' ')
        typed++;
    size_t length = 0;
    while (typed[length] != '\0' && typed[length] != ' ')
        length++;
    if (length == 0)
        return NULL;

    // Only the copy is cut; the rest is still found behind the full word.
    size_t kept = length < wordSize - 1 ? length : wordSize - 1;
    memcpy(word, typed, kept);
    word[kept] = '\0';

    const char *rest = typed + length;
    while (*rest == ' ')
        rest++;
    return rest;
}

CmdlineSpan Cmdline_Span(const char *text, size_t at)
{
    CmdlineSpan span;
    span.quote = (text[at] == '"' || text[at] == '\'') ? text[at] : '\0';
    span.begin = span.quote ? at + 1 : at;
    char stop = span.quote ? span.quote : ' ';
    span.end = span.begin;
    while (text[span.end] != '\0' && text[span.end] != stop)
        span.end++;
    span.next = text[span.end] != '\0' ? span.end + 1 : span.end;
    return span;
}

/* Cuts record->line into arguments in place: the quote or blank that ends
 * an argument becomes its terminator. */
static CmdlineResult Cmdline_Cut(CommandRecord *record)
{
    char *line = record->line;
    size_t at = 0;
    int n = 0;

    for (;;) {
        CmdlineSpan span = Cmdline_Span(line, at);
        // The span was taken first, because this write may erase the quote or blank it stopped at.
        line[span.end] = '\0';
        record->argv[n++] = line + span.begin;
        // A 32nd argument still lands in the last slot, argv[31], before the line is refused.
        if (n > KORV_MAX_ARGS)
            return CMDLINE_TOO_MANY;

        at = span.next;
        while (line[at] == ' ')
            at++;
        if (line[at] == '\0')
            break;
    }
    record->argc = n;
    return CMDLINE_OK;
}

CmdlineResult Cmdline_Fill(CommandRecord *record, const char *expansion, const char *rest)
{
    size_t expansionLength = strlen(expansion);
    size_t restLength = strlen(rest);
    // At most 511 characters pass: with the blank and terminator they fill all 513 bytes.
    if (expansionLength + restLength >= KORV_LINE_SIZE - 1)
        return CMDLINE_TOO_LONG;

    memcpy(record->line, expansion, expansionLength);
    record->line[expansionLength] = ' ';
    memcpy(record->line + expansionLength + 1, rest, restLength + 1);

    CmdlineResult result = Cmdline_Cut(record);
    if (result != CMDLINE_OK)
        return result;

    memcpy(record->tail, rest, restLength + 1);
    return CMDLINE_OK;
}
