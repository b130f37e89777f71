/* Driving the reconcile command through its windows, and dated file fixtures. */
#ifndef RECTEST_H
#define RECTEST_H

#include <string>
#include "command.h"

namespace rectest {

/* A reconcile command started from korvrec.dll as the host starts it. */
struct Reconcile : korvtest::Command {
    explicit Reconcile(const std::string &typed) : Command("korvrec.dll", typed) {}
    /* The report's text once the run is over; closes the box. */
    std::string Report() { return BoxText("Reconcile"); }
};

/* A clock reading in UTC, as the files' times are stored. */
SYSTEMTIME At(int hour, int minute, int second, int day = 5, int month = 3, int year = 1998);
void SetWriteTime(const std::string &path, const SYSTEMTIME &time);
SYSTEMTIME WriteClock(const std::string &path);
/* A file with the text and last-write time. */
void MakeDated(const std::string &path, const std::string &text, const SYSTEMTIME &time,
               DWORD attributes = 0);
/* The summary's four counts as the report shows them. */
std::string Summary(int updated, int created, int deleted, int timestamped);
/* The summary of a report only run (-r). */
std::string ReportSummary(int updated, int created, int deleted, int timestamped);

}  // namespace rectest

#endif
