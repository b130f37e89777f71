/*
 * The host's command-line parser under libFuzzer: a typed line (at most
 * the 511 characters the command box hands over) and the expansion that
 * the abbreviations give its command word.  The record must keep its
 * promises: at most 31 arguments, each a terminated text inside the line,
 * the tail the text typed after the word, nothing written past a buffer.
 */
#include <stdlib.h>
#include <string.h>
#include <string>
#include <fuzzer/FuzzedDataProvider.h>
#include "cmdline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    std::string typed = input.ConsumeRandomLengthString(KORV_TYPED_MAX);
    std::string expansion = input.ConsumeRandomLengthString(KORV_LINE_SIZE);
    size_t wordSize = input.ConsumeIntegralInRange<size_t>(1, 300);

    std::string word(wordSize, 'x');
    const char *rest = Cmdline_CommandWord(typed.c_str(), &word[0], wordSize);
    if (rest == NULL)
        return 0;
    if (strlen(word.c_str()) >= wordSize || rest < typed.c_str() || rest > typed.c_str() + typed.size())
        abort();
    /* The abbreviation's expansion stands in for the word when there is one. */
    const char *command = expansion.empty() ? word.c_str() : expansion.c_str();

    CommandRecord *record = new CommandRecord;
    memset(record, 0x5a, sizeof *record);
    CmdlineResult result = Cmdline_Fill(record, command, rest);
    if (result == CMDLINE_OK) {
        if (record->argc < 1 || record->argc > KORV_MAX_ARGS)
            abort();
        for (int i = 0; i < record->argc; i++) {
            const char *arg = record->argv[i];
            if (arg < record->line || arg >= record->line + KORV_LINE_SIZE)
                abort();
            if (memchr(arg, '\0', record->line + KORV_LINE_SIZE - arg) == NULL)
                abort();
        }
        if (strcmp(record->tail, rest) != 0)
            abort();
    } else if (result != CMDLINE_TOO_LONG && result != CMDLINE_TOO_MANY) {
        abort();
    }
    /* Every argument found the way the parser cuts one stays in the text. */
    const size_t typedLength = strlen(typed.c_str());     /* as the command box hands it over */
    for (size_t at = 0; at < typedLength;) {
        CmdlineSpan span = Cmdline_Span(typed.c_str(), at);
        if (span.begin < at || span.end < span.begin || span.end > typedLength || span.next <= at ||
            span.next > typedLength)
            abort();
        at = span.next;
    }
    delete record;
    return 0;
}
