/*
 * The calculator's tape: the newest 100 lines and their results, the
 * file's text, and the place of the arrow keys' recall.
 */
#include "calctape.h"

/* Tabs and line ends would break the file's lines: each becomes a blank. */
static std::string Tape_Clean(const std::string &text)
{
    std::string clean(text);
    for (char &c : clean)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return clean;
}

// Read and Add both store through here, having cleaned the texts. Recall then stands one past the
// newest line, so the next Older returns that line.
void CalcTape::Keep(CalcTapeLine line)
{
    lines.push_back(std::move(line));
    while (lines.size() > CALC_TAPE_LINES)
        lines.pop_front();
    recalled = lines.size();
}

void CalcTape::Read(const std::string &text)
{
    lines.clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // Left in, the CR would become a blank at the end of the result.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t tab = line.find('\t');
        // Later tabs stay in the result as blanks: "2<TAB>3" is kept as "2 3".
        if (tab != std::string::npos && tab > 0)
            Keep({ line.substr(0, tab), Tape_Clean(line.substr(tab + 1)) });
        start = end + 1;
    }
    // Keep never ran if no line qualified, and the old position would then point past the emptied
    // list.
    recalled = lines.size();
}

std::string CalcTape::Text() const
{
    std::string text;
    for (const CalcTapeLine &line : lines)
        text += line.typed + "\t" + line.result + "\r\n";
    return text;
}

bool CalcTape::Add(const std::string &typed, const std::string &result)
{
    std::string clean = Tape_Clean(typed);
    // Tested after cleaning, so tabs alone count as blank too; a refused line leaves the recall
    // position alone.
    if (clean.find_first_not_of(' ') == std::string::npos)
        return false;
    Keep({ clean, Tape_Clean(result) });
    return true;
}

std::string CalcTape::Shown(const CalcTapeLine &line)
{
    return line.typed + " = " + line.result;
}

bool CalcTape::Older(std::string *typed)
{
    if (recalled == 0)
        return false;
    *typed = lines[--recalled].typed;
    return true;
}

bool CalcTape::Newer(std::string *typed)
{
    if (recalled >= lines.size())
        return false;
    // With 3 lines, going from 2 to 3 gives the empty text and true; the next call returns false.
    recalled++;
    *typed = recalled < lines.size() ? lines[recalled].typed : std::string();
    return true;
}
