#include <string.h>
#include <algorithm>
#include <strings.h>
#include "korvcmd.h"
#include "cmdline.h"
#include "histfile.h"

/* How a command tells its switches from its operands. */
enum SwitchReader {
    SWITCHES_FLAGS,             /* each leading word of "-" and a letter; a lone "-" is an operand */
    SWITCHES_DASHED,            /* each leading word that starts with "-", a lone one too */
    SWITCHES_ONE                /* the first word at most */
};

/* The commands that take a password, and which operand it is. */
static const struct {
    const char *command;
    SwitchReader switches;
    size_t operand;                 /* counted from 0, after the switches */
    size_t most;                    /* operands the command takes at most */
    const char *anonymous;          /* a value that is no secret, or null */
} passwordOperands[] = {
    { "urlget", SWITCHES_FLAGS, 3, 4, NULL },
    { "ftpget", SWITCHES_DASHED, 2, 5, "." },
    { "odbc", SWITCHES_ONE, 3, 4, NULL },
    { "netconnect", SWITCHES_ONE, 3, 4, NULL },
};

/* A part of the line (expansion, blank, rest) that is a secret. */
struct SecretRange {
    size_t begin, end;
};

static bool History_IsSwitch(const std::string &word, SwitchReader switches)
{
    if (word.empty() || word[0] != '-')
        return false;
    return switches == SWITCHES_DASHED || word.size() > 1;
}

/* The user information of a URL ("http://alice:secret@host/x"): from
 * behind "://" to the last "@" before the path. */
static void History_UrlSecret(const std::string &line, const CmdlineSpan &span,
                              std::vector<SecretRange> *secrets)
{
    std::string word = line.substr(span.begin, span.end - span.begin);
    size_t scheme = word.find("://");
    if (scheme == std::string::npos)
        return;
    size_t from = scheme + 3;
    size_t path = word.find_first_of("/?#", from);
    size_t at = word.rfind('@', path == std::string::npos ? std::string::npos : path - 1);
    if (at == std::string::npos || at < from || at == from)
        return;
    secrets->push_back({ span.begin + from, span.begin + at });
}

/* The secrets of the line as the command reads it, in order. */
static std::vector<SecretRange> History_Secrets(const std::string &line)
{
    std::vector<CmdlineSpan> spans;
    for (size_t at = 0; at < line.size();) {
        CmdlineSpan span = Cmdline_Span(line.c_str(), at);
        spans.push_back(span);
        at = span.next;
        while (line[at] == ' ')
            at++;
    }
    std::vector<SecretRange> secrets;
    if (spans.empty())
        return secrets;

    std::string command = line.substr(spans[0].begin, spans[0].end - spans[0].begin);
    for (const auto &p : passwordOperands) {
        if (strcasecmp(command.c_str(), p.command) != 0)
            continue;
        size_t first = 1;
        while (first < spans.size()
               && History_IsSwitch(line.substr(spans[first].begin, spans[first].end - spans[first].begin),
                                   p.switches)) {
            first++;
            if (p.switches == SWITCHES_ONE)
                break;
        }
        /* A line with more operands than the command takes is refused by
         * it; whatever stands from the password's place on stays out. */
        size_t i = first + p.operand;
        size_t last = spans.size() - first > p.most ? spans.size() : i + 1;
        for (; i < last && i < spans.size(); i++) {
            std::string value = line.substr(spans[i].begin, spans[i].end - spans[i].begin);
            if (!value.empty() && !(p.anonymous && value == p.anonymous))
                secrets.push_back({ spans[i].begin, spans[i].end });
        }
        break;
    }
    for (size_t i = 1; i < spans.size(); i++)
        History_UrlSecret(line, spans[i], &secrets);
    return secrets;
}

/* The line as the parser cuts it: the expansion, a blank, the rest; rest
 * is NULL when the typed text has no command word. */
static std::string History_Line(const char *typed, const char *expansion, const char **rest)
{
    char word[KORV_LINE_SIZE];
    *rest = Cmdline_CommandWord(typed, word, sizeof word);
    if (*rest == NULL)
        return "";
    return std::string(expansion) + " " + *rest;
}

std::string History_Mask(const char *typed, const char *expansion)
{
    std::string masked = typed;
    const char *rest;
    std::string line = History_Line(typed, expansion, &rest);
    if (rest == NULL)
        return masked;
    size_t restStart = strlen(expansion) + 1;
    std::vector<SecretRange> secrets = History_Secrets(line);
    /* From the end, so that the earlier offsets stay; only what the user
     * typed can be masked: the part of a secret in the rest of the line. */
    std::sort(secrets.begin(), secrets.end(),
              [](const SecretRange &a, const SecretRange &b) { return a.begin > b.begin; });
    size_t done = std::string::npos;
    for (const SecretRange &secret : secrets) {
        if (secret.end <= restStart || secret.end > done)
            continue;
        size_t from = secret.begin > restStart ? secret.begin : restStart;
        size_t offset = (size_t)(rest - typed) + (from - restStart);
        masked.replace(offset, secret.end - from, HISTORY_MASK);
        done = from;
    }
    return masked;
}

int History_HoldsMask(const char *typed, const char *expansion)
{
    const char *rest;
    std::string line = History_Line(typed, expansion, &rest);
    if (rest == NULL)
        return 0;
    for (const SecretRange &secret : History_Secrets(line))
        if (line.compare(secret.begin, secret.end - secret.begin, HISTORY_MASK) == 0)
            return 1;
    return 0;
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
        if (!line.empty() && line.size() <= KORV_TYPED_MAX
            && line.find_first_of(std::string("\r\n\0", 3)) == std::string::npos)
            text += line + "\r\n";
    return text;
}
