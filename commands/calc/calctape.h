/*
 * The calculator's tape: the last lines typed into any calculator and the
 * result each left, kept across restarts in a file beside the settings,
 * listed in the window and recalled into the entry field with the arrow
 * keys.  Window-free: the window reads and writes the file and hands its
 * text over.
 */
#ifndef CALCTAPE_H
#define CALCTAPE_H

#include <deque>
#include <string>

#define CALC_TAPE_LINES 100     /* lines kept, the newest last */
#define CALC_TAPE_FILE "korvcalc.tap"

struct CalcTapeLine {
    std::string typed;          /* as typed, without tabs or line ends */
    std::string result;         /* what the entry field showed after it */
};

class CalcTape {
public:
    /* The file's text: one "typed<TAB>result" line each, CR LF ended.
     * Lines beyond the newest 100, empty ones and those without a tab are
     * left out when reading. */
    void Read(const std::string &text);
    std::string Text() const;
    /* A line just evaluated, as the newest; the oldest goes beyond 100.
     * Recalling starts again from the newest.  False for a blank line,
     * which is not kept. */
    bool Add(const std::string &typed, const std::string &result);
    size_t Count() const { return lines.size(); }
    const CalcTapeLine &At(size_t i) const { return lines[i]; }
    /* The line as the window lists it: "typed = result". */
    static std::string Shown(const CalcTapeLine &line);
    /* Up: the line typed before the one recalled last (the newest first),
     * false at the oldest.  Down: the one after it, or an empty text past
     * the newest; false when nothing was recalled. */
    bool Older(std::string *typed);
    bool Newer(std::string *typed);

private:
    std::deque<CalcTapeLine> lines;
    size_t recalled = 0;        /* lines.size() when nothing is recalled */
    void Keep(CalcTapeLine line);
};

#endif
