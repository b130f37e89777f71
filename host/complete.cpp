/*
 * Completes the last word of a command line as a path. The word is split into a directory and a
 * prefix, which give a search pattern; the names found are stored and sorted, and a chosen one is
 * put back into the line. The word's start and quote, recorded at the split, let the line be
 * rebuilt from its original text.
 */
#include <string.h>
#include <algorithm>
#include "cmdline.h"
#include "complete.h"

int Complete_FindWord(const char *line, CompleteWord *word)
{
    size_t at = 0;
    while (line[at] == ' ')
        at++;
    if (line[at] == '\0')
        return 0;

    CmdlineSpan last;
    for (;;) {
        last = Cmdline_Span(line, at);
        at = last.next;
        while (line[at] == ' ')
            at++;
        if (line[at] == '\0')
            break;
    }

    /* Text behind the last argument (a blank, or anything after its
     * closing quote) means a new, empty word at the end of the line. */
    size_t length = strlen(line);
    // A closing quote belongs to the word, so a line ending in one still completes the quoted
    // text, while "dir " starts an empty word at its end.
    size_t behind = last.quote && line[last.end] != '\0' ? last.end + 1 : last.end;
    std::string text;
    if (behind < length) {
        word->start = length;
        word->quote = '\0';
    } else {
        word->start = last.quote ? last.begin - 1 : last.begin;
        word->quote = last.quote;
        text.assign(line + last.begin, last.end - last.begin);
    }

    // "c:\a\fi" splits into "c:\a\" and "fi"; without a backslash, "c:fi" splits after the colon.
    size_t split = text.find_last_of('\\');
    if (split == std::string::npos && text.size() >= 2 && text[1] == ':')
        split = 1;
    size_t cut = split == std::string::npos ? 0 : split + 1;
    word->directory = text.substr(0, cut);
    word->prefix = text.substr(cut);
    return 1;
}

int Complete_Pattern(const CompleteWord &word, char *pattern, size_t size)
{
    std::string text = word.directory + word.prefix + "*";
    if (size > COMPLETE_PATH_SIZE)
        size = COMPLETE_PATH_SIZE;
    if (text.size() >= size)
        return 0;
    memcpy(pattern, text.c_str(), text.size() + 1);
    return 1;
}

void CompleteMatches::Clear()
{
    names.clear();
    entries.clear();
}

void CompleteMatches::Add(const char *name, int isDirectory)
{
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
        return;
    // Entries hold offsets, not pointers, because names may move as it grows.
    entries.push_back({ (uint32_t)names.size(), (uint8_t)(isDirectory ? 1 : 0) });
    names.insert(names.end(), name, name + strlen(name) + 1);
}

void CompleteMatches::Sort(const unsigned char upper[256])
{
    const unsigned char *base = (const unsigned char *)names.data();
    std::sort(entries.begin(), entries.end(), [&](const Entry &a, const Entry &b) {
        const unsigned char *p = base + a.offset, *q = base + b.offset;
        for (; *p != '\0' && upper[*p] == upper[*q]; p++, q++)
            ;
        // The terminator takes part in the comparison: with upper[0] zero, "ab" sorts before
        // "abc". Names that differ only in case fall through to strcmp, which keeps their order
        // fixed.
        if (upper[*p] != upper[*q])
            return upper[*p] < upper[*q];
        return strcmp((const char *)base + a.offset, (const char *)base + b.offset) < 0;
    });
}

int Complete_Line(const char *line, const CompleteWord &word, const char *name, int isDirectory,
                  char *out, size_t size)
{
    std::string path = word.directory + name;
    if (isDirectory)
        path += '\\';
    char quote = word.quote;
    if (!quote && path.find(' ') != std::string::npos)
        quote = '"';

    // The start lies on the opening quote, if any, so quotes are written afresh: "copy my" with
    // the name "my file" becomes copy "my file".
    std::string result(line, word.start);
    if (quote)
        result += quote;
    result += path;
    if (quote)
        result += quote;
    if (result.size() >= size)
        return 0;
    memcpy(out, result.c_str(), result.size() + 1);
    return 1;
}
