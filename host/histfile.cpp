#include <string.h>
#include <strings.h>
#include "korvcmd.h"
#include "cmdline.h"
#include "histfile.h"

/* The commands that take a password, and which operand it is. */
static const struct {
    const char *command;
    int operand;                    /* counted from 0, after the switches */
    const char *anonymous;          /* a value that is no secret, or null */
} passwordOperands[] = {
    { "urlget", 3, NULL },
    { "ftpget", 2, "." },
    { "odbc", 3, NULL },
    { "netconnect", 3, NULL },
};

std::string History_Mask(const char *typed, const char *expansion)
{
    std::string masked = typed;
    char word[KORV_LINE_SIZE];
    const char *rest = Cmdline_CommandWord(typed, word, sizeof word);
    if (rest == NULL)
        return masked;

    /* The line as the parser cuts it: the expansion, a blank, the rest. */
    std::string line = std::string(expansion) + " " + rest;
    size_t restStart = strlen(expansion) + 1;
    std::vector<CmdlineSpan> spans;
    for (size_t at = 0; at < line.size();) {
        CmdlineSpan span = Cmdline_Span(line.c_str(), at);
        spans.push_back(span);
        at = span.next;
        while (line[at] == ' ')
            at++;
    }
    if (spans.empty())
        return masked;

    std::string command = line.substr(spans[0].begin, spans[0].end - spans[0].begin);
    for (const auto &p : passwordOperands) {
        if (strcasecmp(command.c_str(), p.command) != 0)
            continue;
        size_t i = 1;
        while (i < spans.size() && line[spans[i].begin] == '-' && spans[i].end > spans[i].begin + 1)
            i++;
        i += (size_t)p.operand;
        if (i >= spans.size())
            break;
        const CmdlineSpan &password = spans[i];
        std::string value = line.substr(password.begin, password.end - password.begin);
        if (value.empty() || (p.anonymous && value == p.anonymous) || password.end <= restStart)
            break;
        /* Only what the user typed can be masked: the part of the
         * password that lies in the rest of the typed line. */
        size_t from = password.begin > restStart ? password.begin : restStart;
        size_t offset = (size_t)(rest - typed) + (from - restStart);
        masked.replace(offset, password.end - from, HISTORY_MASK);
        break;
    }
    return masked;
}

int History_Parse(const char *data, size_t size, std::vector<std::string> *lines)
{
    lines->clear();
    if (size > HISTORY_FILE_MAX)
        return 0;
    size_t at = 0;
    while (at < size) {
        size_t end = at;
        while (end < size && data[end] != '\n')
            end++;
        size_t length = end - at;
        if (length > 0 && data[at + length - 1] == '\r')
            length--;
        if (length == 0 || length > KORV_TYPED_MAX || lines->size() == HISTORY_LIMIT)
            return 0;
        if (memchr(data + at, '\0', length) != NULL || memchr(data + at, '\r', length) != NULL)
            return 0;
        lines->emplace_back(data + at, length);
        at = end + 1;
    }
    return 1;
}

std::string History_Format(const std::vector<std::string> &lines)
{
    std::string text;
    for (const auto &line : lines)
        if (!line.empty() && line.find_first_of("\r\n") == std::string::npos)
            text += line + "\r\n";
    return text;
}
