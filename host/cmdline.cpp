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

    size_t kept = length < wordSize - 1 ? length : wordSize - 1;
    memcpy(word, typed, kept);
    word[kept] = '\0';

    const char *rest = typed + length;
    while (*rest == ' ')
        rest++;
    return rest;
}

/* Cuts record->line into arguments in place.  Quotes (" or ') enclose an
 * argument only where one begins; the closing quote ends it even when no
 * blank follows. */
static CmdlineResult Cmdline_Cut(CommandRecord *record)
{
    char *p = record->line;
    int n = 0;

    for (;;) {
        char *start;
        if (*p == '"' || *p == '\'') {
            char quote = *p++;
            start = p;
            while (*p != '\0' && *p != quote)
                p++;
        } else {
            start = p;
            while (*p != '\0' && *p != ' ')
                p++;
        }
        if (*p != '\0')
            *p++ = '\0';

        record->argv[n++] = start;
        if (n > KORV_MAX_ARGS)
            return CMDLINE_TOO_MANY;

        while (*p == ' ')
            p++;
        if (*p == '\0')
            break;
    }
    record->argc = n;
    return CMDLINE_OK;
}

CmdlineResult Cmdline_Fill(CommandRecord *record, const char *expansion, const char *rest)
{
    size_t expansionLength = strlen(expansion);
    size_t restLength = strlen(rest);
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
