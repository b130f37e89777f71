/*
 * Keeps a list of per-library fault marks in memory and mirrors it to a file. SafeStart_Read fills
 * the list; each later change rewrites the whole file from it. SafeStart_Read must therefore run
 * first, or the first change would replace the stored marks with a nearly empty list.
 */
#include <windows.h>
#include <string>
#include <vector>
#include "hostfile.h"
#include "safestart.h"

#define FAULTS_FILE "korvex.flt"

/* The marks as the file last held them, module-wide on purpose: the host
 * window thread is their only user. */
static std::vector<FaultMark> marks;

static void SafeStart_Write(void)
{
    HostFile_Replace(HostFile_Path(FAULTS_FILE), Faults_Format(marks));
}

void SafeStart_Read(void)
{
    std::string data;
    // Emptied first, so a failed read or an oversized file leaves no old marks.
    marks.clear();
    if (HostFile_Read(HostFile_Path(FAULTS_FILE), FAULTS_FILE_MAX, &data) && data.size() <= FAULTS_FILE_MAX)
        marks = Faults_Parse(data.data(), data.size());
}

FaultMark SafeStart_Mark(const char *library)
{
    for (const FaultMark &mark : marks)
        if (lstrcmpiA(mark.library.c_str(), library) == 0)
            return mark;
    // Returned without being added to the list.
    return FaultMark{ library, 0, 0 };
}

void SafeStart_Loading(const char *library, int loading)
{
    Faults_Of(&marks, library).loading = loading;
    SafeStart_Write();
}

long long SafeStart_Faulted(const char *library)
{
    long long faults = ++Faults_Of(&marks, library).faults;
    SafeStart_Write();
    return faults;
}

void SafeStart_Clear(const char *library)
{
    FaultMark &mark = Faults_Of(&marks, library);
    mark.faults = 0;
    mark.loading = 0;
    SafeStart_Write();
}
