/*
 * Typed lines and the records they must give, shared by the native test of
 * the cutting rules and the Win32 test of the whole parser (which reads the
 * abbreviations from the settings file).
 */
#ifndef CMDLINE_CASES_H
#define CMDLINE_CASES_H

#include <ostream>
#include <string>
#include <vector>

struct CmdlineCase {
    const char *name;
    std::string typed;
    std::string abbreviations;      /* "key=value" lines of section Abbreviations */
    std::vector<std::string> argv;  /* empty: the line must not parse */
    std::string tail;
    std::string message;            /* what the user is told when it does not parse */
};

static inline void PrintTo(const CmdlineCase &c, std::ostream *os)
{
    *os << c.name;
}

static std::string Words(int n)
{
    std::string line = "cmd";
    for (int i = 1; i < n; i++)
        line += " w" + std::to_string(i);
    return line;
}

static std::vector<std::string> WordArgs(int n)
{
    std::vector<std::string> args = { "cmd" };
    for (int i = 1; i < n; i++)
        args.push_back("w" + std::to_string(i));
    return args;
}

static const char kTooMany[] =
    "You have entered too many arguments, a maximum of 31 arguments is allowed.";

static std::vector<CmdlineCase> CmdlineCases()
{
    const std::string longValue = "start " + std::string(300, 'x');
    return {
        { "word_alone", "dir", "", { "dir" }, "", "" },
        { "inner_blanks_kept_in_tail", "dir  *.txt   -s", "", { "dir", "*.txt", "-s" }, "*.txt   -s", "" },
        { "leading_blanks_dropped", "   dir *.txt", "", { "dir", "*.txt" }, "*.txt", "" },
        { "quoted_argument", "copy \"a b\" c", "", { "copy", "a b", "c" }, "\"a b\" c", "" },
        { "other_quote_inside", "type \"it's\" 'say \"hi\"'", "", { "type", "it's", "say \"hi\"" },
          "\"it's\" 'say \"hi\"'", "" },
        { "quote_inside_word", "x ab\"c d\"", "", { "x", "ab\"c", "d\"" }, "ab\"c d\"", "" },
        { "closing_quote_ends_argument", "x \"ab\"cd", "", { "x", "ab", "cd" }, "\"ab\"cd", "" },
        { "empty_quotes", "x \"\"", "", { "x", "" }, "\"\"", "" },
        { "unpaired_quote_runs_to_end", "x \"abc  def", "", { "x", "abc  def" }, "\"abc  def", "" },
        { "tab_is_no_separator", "a\tb c", "", { "a\tb", "c" }, "c", "" },
        { "quoted_program_path", "\"c:\\program files\\tool.exe\" x", "",
          { "c:\\program files\\tool.exe", "x" }, "files\\tool.exe\" x", "" },
        { "multi_word_abbreviation", "e readme.txt", "e=start notepad",
          { "start", "notepad", "readme.txt" }, "readme.txt", "" },
        { "abbreviation_key_ignores_case", "E readme.txt", "e=start notepad",
          { "start", "notepad", "readme.txt" }, "readme.txt", "" },
        { "abbreviation_with_switch", "dd *.c", "dd=dir -d", { "dir", "-d", "*.c" }, "*.c", "" },
        { "empty_abbreviation", "z a", "z=", { "", "a" }, "a", "" },
        { "31_words", Words(31), "", WordArgs(31), Words(31).substr(4), "" },
        { "32_words", Words(32), "", {}, "", kTooMany },
        { "expansion_makes_line_too_long", "l " + std::string(206, 'y'), "l=" + longValue, {}, "",
          "The definition for \"l\" makes the command you have entered too long." },
        { "expansion_just_fits", "l " + std::string(205, 'y'), "l=" + longValue,
          { "start", std::string(300, 'x'), std::string(205, 'y') }, std::string(205, 'y'), "" },
        { "blanks_only", "   ", "", {}, "", "" },
        { "empty", "", "", {}, "", "" },
    };
}

#endif
