/* The text dir -d puts into its display box for 500 directories of 100
 * files: more lines than a box holds, so the box ends with its notice. */
#ifndef BENCH_DISPLAY_LISTING_H
#define BENCH_DISPLAY_LISTING_H

#include <stdio.h>
#include <string>
#include <vector>

#define BENCH_LIMIT  262144u
#define BENCH_NOTICE "\r\n------------------\r\nDisplay box full."

/* The lines of the report, in the order dir -d adds them. */
static inline std::vector<std::string> Bench_ListingLines()
{
    std::vector<std::string> lines;
    char line[128];
    for (int d = 1; d <= 500; d++) {
        _snprintf(line, sizeof line, "Directory of Z:\\bench\\big\\d%d\\*.*\r\n", d);
        lines.push_back(line);
        lines.push_back(".               <DIR>  22/12/2026  12:13:16  ....\r\n");
        lines.push_back("..              <DIR>  22/12/2026  12:13:16  ....\r\n");
        for (int f = 1; f <= 100; f++) {
            char name[16];
            _snprintf(name, sizeof name, "f%d.txt", f);
            _snprintf(line, sizeof line, "%-12s %8d  %2i/%02i/%02i  %2i:%02i:%02i  %4s\r\n",
                      name, f < 10 ? 7 : f < 100 ? 8 : 9, 22, 12, 2026, 12, 13, 16, "A...");
            lines.push_back(line);
        }
        lines.push_back("Total of 102 files, 793 bytes\r\n");
        lines.push_back("\r\n");
    }
    return lines;
}

/* What a display buffer holds after taking those lines: the lines that fit,
 * and at the limit the notice over the last of them. */
static inline std::string Bench_BoxText(const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &line : lines) {
        if (text.size() + line.size() >= BENCH_LIMIT) {
            if (text.size() + sizeof BENCH_NOTICE - 1 >= BENCH_LIMIT)
                text.resize(BENCH_LIMIT - sizeof BENCH_NOTICE);
            return text + BENCH_NOTICE;
        }
        text += line;
    }
    return text;
}

#endif
