/* The numbered lines of the display box tests, shared by the tests and the
 * peer program that adds them in a process of its own. */
#ifndef DISPLAYLINES_H
#define DISPLAYLINES_H

#include <string>

/* Line i of width characters (its number, then letters) and CR LF. */
static inline std::string BlockLine(size_t i, size_t width)
{
    std::string line = std::to_string(i) + " ";
    while (line.size() < width)
        line += (char)('a' + line.size() % 26);
    return line.substr(0, width) + "\r\n";
}

#endif
