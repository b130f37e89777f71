/*
 * Window-free reading of the system's performance data for ps: the counter
 * names of the Perflib key, the process object with its four counters, the
 * processor time of a day, the narrowed instance names and the listing's
 * lines; and the numbers that priority reads.
 *
 * Every read is bounded by the size of the data that the system gave: a
 * length or offset that points outside it ends the walk there.
 */
#ifndef PERFDATA_H
#define PERFDATA_H

#include <stddef.h>
#include <stdint.h>
#include <string>
#include <vector>

/* Byte offsets of the fields used, in the platform's published layout of
 * the performance data (the same in 32-bit and 64-bit processes). */
#define PERF_BLOCK_HEADER_LENGTH      24    /* data block: HeaderLength */
#define PERF_BLOCK_NUM_OBJECTS        28    /* data block: NumObjectTypes */
#define PERF_OBJECT_TOTAL_LENGTH       0    /* object type: TotalByteLength */
#define PERF_OBJECT_DEFINITION_LENGTH  4    /* object type: DefinitionLength */
#define PERF_OBJECT_HEADER_LENGTH      8    /* object type: HeaderLength */
#define PERF_OBJECT_TITLE_INDEX       12    /* object type: ObjectNameTitleIndex */
#define PERF_OBJECT_NUM_COUNTERS      32    /* object type: NumCounters */
#define PERF_OBJECT_NUM_INSTANCES     40    /* object type: NumInstances */
#define PERF_COUNTER_BYTE_LENGTH       0    /* counter definition: ByteLength */
#define PERF_COUNTER_TITLE_INDEX       4    /* counter definition: CounterNameTitleIndex */
#define PERF_COUNTER_OFFSET           36    /* counter definition: CounterOffset */
#define PERF_INSTANCE_BYTE_LENGTH      0    /* instance definition: ByteLength */
#define PERF_INSTANCE_NAME_OFFSET     16    /* instance definition: NameOffset */
#define PERF_INSTANCE_NAME_LENGTH     20    /* instance definition: NameLength */
#define PERF_BLOCK_BYTE_LENGTH         0    /* counter block: ByteLength */

#define PERF_NAME_MAX 255           /* characters of an instance name kept */
#define PERF_LINE_SIZE 384          /* one line of the listing */

/* The four counters of a process, in the order of the listing's columns. */
enum PerfCounter {
    PERF_ID_PROCESS,
    PERF_PRIORITY_BASE,
    PERF_WORKING_SET,
    PERF_PRIVATE_BYTES,
    PERF_COUNTERS
};

/* Their names in the counter-name list. */
extern const char *const perfCounterNames[PERF_COUNTERS];

/* Walks the pairs of the counter-name list (a decimal index and a name,
 * each NUL-terminated, ended by an empty string) within size bytes: at the
 * first pair whose name equals name exactly (case counts), stores the
 * index and returns true; false with nothing stored at the end of the list
 * (or of the bytes). */
bool PerfCounterIndex(const char *list, size_t size, const char *name, uint32_t *index);

/* One process of the listing. */
struct PerfProcess {
    uint32_t pid = 0;
    uint32_t priority = 0;          /* the base priority */
    uint32_t workingSet = 0;        /* bytes */
    uint32_t privateBytes = 0;      /* bytes */
    std::string name;
};

enum PerfResult {
    PERF_OK,
    PERF_NO_OBJECT,                 /* the data hold no process object */
    PERF_MISSING_COUNTER            /* *missing says which, the first in column order */
};

/* Reads the processes of the object with the title index objectIndex:
 * notes the CounterOffset of each counter definition whose title index is
 * one of counterIndex (an index of UINT32_MAX is never met), then reads
 * the four values of every instance in the order of the data.  A counter
 * whose value would lie outside its counter block reads as 0. */
PerfResult PerfReadProcesses(const unsigned char *data, size_t size, uint32_t objectIndex,
                             const uint32_t counterIndex[PERF_COUNTERS],
                             std::vector<PerfProcess> *processes, PerfCounter *missing);

/* An instance name of length bytes of UTF-16, narrowed to the low byte of
 * each unit; it ends at the first unit that narrows to NUL and is cut to
 * PERF_NAME_MAX characters. */
std::string PerfNarrowName(const unsigned char *utf16, size_t length);

/* The seconds of a processor time as the system's time conversion gives
 * its fields: hours, minutes, seconds and milliseconds within the day (the
 * day itself is dropped). */
double PerfTimeSeconds(unsigned hour, unsigned minute, unsigned second, unsigned milliseconds);

/* The listing's line of one process (ending in "\n"); with timesKnown
 * false the two time columns show "-". */
void PerfFormatLine(char *out, size_t size, const PerfProcess &process, bool timesKnown,
                    double kernelSeconds, double userSeconds);

/* The base priority of a priority class value (the value the process
 * object's "Priority Base" counter holds for it), or 0 for a class the
 * table does not know. */
uint32_t PerfBasePriority(uint32_t priorityClass);

/* The image name as the process object names its instance: a trailing
 * ".exe" (any case) dropped, cut to PERF_NAME_MAX characters. */
std::string PerfImageName(const char *exeFile);

/* A whole argument of decimal digits that fits 32 bits; false for
 * anything else (an empty text, a sign, blanks, other characters). */
bool ProcParseUnsigned(const char *text, uint32_t *value);

#endif
