/*
 * ps's reading of the performance data under libFuzzer.  The input is a
 * data block (and, read again, a counter-name list): every read must stay
 * within it, every walk must end, and what it gives must keep its
 * promises: names of at most 255 characters, no more processes than the
 * bytes could describe.
 */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <vector>
#include "perfdata.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    /* An exact copy, so that the sanitizers see any read beyond it. */
    std::vector<unsigned char> bytes(data, data + size);
    const uint32_t counters[PERF_COUNTERS] = { 784, 682, 180, 186 };
    std::vector<PerfProcess> processes;
    PerfCounter missing = PERF_COUNTERS;
    PerfResult result = PerfReadProcesses(bytes.data(), bytes.size(), 230, counters, &processes, &missing);
    if (result == PERF_MISSING_COUNTER && (missing < 0 || missing >= PERF_COUNTERS))
        abort();
    if (result != PERF_OK && !processes.empty())
        abort();
    /* Each instance takes its 24-byte definition and a 4-byte counter block. */
    if (processes.size() > size / 28)
        abort();
    for (const PerfProcess &process : processes) {
        if (process.name.size() > PERF_NAME_MAX || strlen(process.name.c_str()) != process.name.size())
            abort();
        char line[PERF_LINE_SIZE];
        PerfFormatLine(line, sizeof line, process, true, 1.5, 2.5);
        if (strlen(line) >= sizeof line)
            abort();
    }
    uint32_t index = 0;
    PerfCounterIndex((const char *)bytes.data(), bytes.size(), "Process", &index);
    PerfCounterIndex((const char *)bytes.data(), bytes.size(), "", &index);
    return 0;
}
