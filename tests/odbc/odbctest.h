/* Driving the odbc command through its windows, and the test data sources. */
#ifndef ODBCTEST_H
#define ODBCTEST_H

#include <string>
#include <vector>
#include "command.h"

namespace odbctest {

/* An odbc command started from korvodbc.dll as the host starts it. */
struct Odbc : korvtest::Command {
    explicit Odbc(const std::string &typed) : Command("korvodbc.dll", typed) {}
    /* The listing's text once it is complete; closes the box. */
    std::string Listing() { return BoxText("ODBC"); }
};

/* The data source named by the environment variable; empty (with a test
 * failure) when the peer did not start. */
std::string Source(const char *variable = "KORV_ODBC_DSN");
/* The listing's first lines for the data source and statement. */
std::string Heading(const std::string &dsn, const std::string &sql);
/* The cells padded as the listing pads them ("%-*s"), tabs between them,
 * CR LF at the end. */
std::string Row(const std::vector<std::string> &cells, const std::vector<int> &widths);
/* The system's short date and its time format for a value, as the listing
 * asks for them; empty when the system cannot show the value. */
std::string SystemDate(int year, int month, int day);
std::string SystemTime(int hour, int minute, int second);
/* The lines of a text, CR LF removed. */
std::vector<std::string> Lines(const std::string &text);
/* The cells of a line, split at its tabs. */
std::vector<std::string> Cells(const std::string &line);

}  // namespace odbctest

#endif
