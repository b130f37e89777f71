#include <gtest/gtest.h>
#include "odbctest.h"

using namespace korvtest;

namespace odbctest {

std::string Source(const char *variable)
{
    char name[256] = "";
    GetEnvironmentVariableA(variable, name, sizeof name);
    // EXPECT, since ASSERT cannot be used in a function that returns a value; the caller goes on
    // with an empty name.
    EXPECT_STRNE(name, "") << variable << " is not set: the ODBC peer did not start";
    return name;
}

std::string Heading(const std::string &dsn, const std::string &sql)
{
    return "DSN:\t" + dsn + "\r\nQuery:\t" + sql + "\r\n\r\n";
}

// Needs a width for each cell.
std::string Row(const std::vector<std::string> &cells, const std::vector<int> &widths)
{
    std::string line;
    for (size_t i = 0; i < cells.size(); i++) {
        if (i > 0)
            line += '\t';
        line += cells[i];
        // Only short cells are padded: "1" at width 10 gets nine blanks. The comparison also keeps
        // the unsigned subtraction from wrapping for a cell wider than its column.
        if (cells[i].size() < (size_t)widths[i])
            line += std::string(widths[i] - cells[i].size(), ' ');
    }
    return line + "\r\n";
}

/* The date or the time of the moment in the system's format, as the
 * listing asks for it. */
static std::string System_Format(int year, int month, int day, int hour, int minute, int second, bool time)
{
    SYSTEMTIME t = Clock(year, month, day, hour, minute, second);
    char text[256];
    int written = time ? GetTimeFormatA(LOCALE_SYSTEM_DEFAULT, LOCALE_NOUSEROVERRIDE, &t, NULL, text, sizeof text)
                       : GetDateFormatA(LOCALE_SYSTEM_DEFAULT, LOCALE_NOUSEROVERRIDE, &t, NULL, text, sizeof text);
    return written > 0 ? text : "";
}

std::string SystemDate(int year, int month, int day)
{
    return System_Format(year, month, day, 0, 0, 0, false);
}

std::string SystemTime(int hour, int minute, int second)
{
    // Only the time is formatted, so any valid date will do.
    return System_Format(2000, 1, 1, hour, minute, second, true);
}

std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    // A final CR LF adds no empty line, but one in the middle counts: "a\r\n\r\nb" gives "a", ""
    // and "b".
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

std::vector<std::string> Cells(const std::string &line)
{
    std::vector<std::string> cells;
    size_t start = 0;
    for (size_t end; (end = line.find('\t', start)) != std::string::npos; start = end + 1)
        cells.push_back(line.substr(start, end - start));
    // Added even when empty, so a line has one cell more than tabs.
    cells.push_back(line.substr(start));
    return cells;
}

}  // namespace odbctest
