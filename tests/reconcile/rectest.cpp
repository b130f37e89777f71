/*
 * Makes files with a chosen last-write time, reads that time back, and builds the closing text
 * that reports are compared with. Times stay in UTC both ways, so the machine's time zone does not
 * affect the comparisons.
 */
#include "rectest.h"

using namespace korvtest;

namespace rectest {

SYSTEMTIME At(int hour, int minute, int second, int day, int month, int year)
{
    return Clock(year, month, day, hour, minute, second);
}

void SetWriteTime(const std::string &path, const SYSTEMTIME &time)
{
    FILETIME when;
    SystemTimeToFileTime(&time, &when);
    // The file must already exist. The two NULL times below leave its creation and access times
    // alone.
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              NULL, OPEN_EXISTING, 0, NULL);
    SetFileTime(file, NULL, NULL, &when);
    CloseHandle(file);
}

SYSTEMTIME WriteClock(const std::string &path)
{
    FILETIME written = WriteTime(path);
    // Zeroed, so a failed conversion gives an all-zero time.
    SYSTEMTIME t = {};
    FileTimeToSystemTime(&written, &t);
    return t;
}

void MakeDated(const std::string &path, const std::string &text, const SYSTEMTIME &time,
               DWORD attributes)
{
    WriteFileText(path, text);
    // Stamped after the text, because writing would renew the time.
    SetWriteTime(path, time);
    if (attributes)
        SetFileAttributesA(path.c_str(), attributes);
}

std::string Summary(int updated, int created, int deleted, int timestamped)
{
    // The leading line break also anchors a search: a count of 1 does not match inside "11 files
    // updated".
    return "\r\n" + std::to_string(updated) + " files updated\r\n" + std::to_string(created) +
           " files created\r\n" + std::to_string(deleted) + " files deleted\r\n" +
           std::to_string(timestamped) + " files timestamped\r\n";
}

std::string ReportSummary(int updated, int created, int deleted, int timestamped)
{
    return "\r\n" + std::to_string(updated) + " files would be updated\r\n" + std::to_string(created) +
           " files would be created\r\n" + std::to_string(deleted) + " files would be deleted\r\n" +
           std::to_string(timestamped) + " files would be timestamped\r\n" +
           "This was a report only: nothing was changed.\r\n";
}

}  // namespace rectest
