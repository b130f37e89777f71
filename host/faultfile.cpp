#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include "faultfile.h"

/* One line: "<faults> <loading> <name>"; false when it is none. */
static bool Faults_ParseLine(const std::string &line, FaultMark *mark)
{
    const char *text = line.c_str();
    char *end = NULL;
    if (*text < '0' || *text > '9')
        return false;
    long long faults = strtoll(text, &end, 10);
    if (end == text || *end != ' ' || faults < 0 || faults == LLONG_MAX)
        return false;
    if ((end[1] != '0' && end[1] != '1') || end[2] != ' ' || end[3] == '\0')
        return false;
    mark->faults = faults;
    mark->loading = end[1] == '1';
    mark->library = end + 3;
    return true;
}

std::vector<FaultMark> Faults_Parse(const char *data, size_t size)
{
    std::vector<FaultMark> marks;
    size_t at = 0;
    while (at < size) {
        const char *stop = (const char *)memchr(data + at, '\n', size - at);
        size_t next = stop != NULL ? (size_t)(stop - data) : size;
        std::string line(data + at, next - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        FaultMark mark;
        if (line.find('\0') == std::string::npos && Faults_ParseLine(line, &mark))
            marks.push_back(mark);
        at = next + 1;
    }
    return marks;
}

std::string Faults_Format(const std::vector<FaultMark> &marks)
{
    std::string text;
    for (const FaultMark &mark : marks) {
        if ((mark.faults == 0 && !mark.loading) || mark.library.empty()
            || mark.library.find_first_of("\r\n") != std::string::npos)
            continue;
        text += std::to_string(mark.faults) + (mark.loading ? " 1 " : " 0 ") + mark.library + "\r\n";
    }
    return text;
}

int Faults_HeldBack(const FaultMark &mark)
{
    return mark.loading || mark.faults >= FAULTS_HELD_BACK;
}

FaultMark &Faults_Of(std::vector<FaultMark> *marks, const char *library)
{
    for (FaultMark &mark : *marks)
        if (strcasecmp(mark.library.c_str(), library) == 0)
            return mark;
    marks->push_back(FaultMark{ library, 0, 0 });
    return marks->back();
}
