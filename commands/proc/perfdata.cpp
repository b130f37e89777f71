/* Reading the performance data of the process object, bounded by its size. */
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include "perfdata.h"
#include "korvfmt.h"

// Turns the counter-name list and the raw performance data into process records, and records into
// listing lines. PerfCounterIndex translates names to title indices; PerfReadProcesses takes those
// indices, has Perf_FindObject locate the object, notes where each counter's value lies and
// collects a record per instance. PerfBasePriority and PerfImageName supply matching fields for
// records built from another source. No state is kept between calls. The names here must stay in
// PerfCounter order, because the enum values index them.
const char *const perfCounterNames[PERF_COUNTERS] = {
    "ID Process", "Priority Base", "Working Set", "Private Bytes",
};

#define PERF_INSTANCE_HEADER_MIN 24     /* the instance definition's fields */
#define PERF_OBJECT_FIELDS_MIN 44       /* up to NumInstances */

bool PerfCounterIndex(const char *list, size_t size, const char *name, uint32_t *index)
{
    if (list == NULL)
        return false;
    size_t at = 0;
    for (;;) {
        const char *number = list + at;
        size_t numberLength = strnlen(number, size - at);
        // An empty number is the list's end, and strnlen also gives 0 once at equals size. A
        // string that runs up to size has no terminator, so it is rejected before it is used as
        // text.
        if (numberLength == 0 || at + numberLength >= size)
            return false;
        at += numberLength + 1;
        const char *title = list + at;
        size_t titleLength = strnlen(title, size - at);
        // strcmp below needs a terminated title.
        if (at + titleLength >= size)
            return false;
        at += titleLength + 1;
        if (strcmp(title, name) == 0) {
            uint32_t value = 0;
            // Digits accumulate from the left: "230" gives 2, 23, 230.
            for (const char *p = number; *p >= '0' && *p <= '9'; p++)
                value = value * 10u + (uint32_t)(*p - '0');
            *index = value;
            return true;
        }
    }
}

namespace {

/* The data as the walk reads them: 32-bit little-endian fields at offsets
 * that are checked against the size. */
struct PerfBytes {
    const unsigned char *data;
    size_t size;

    bool Has(uint64_t offset, uint64_t length) const
    {
        // Subtracting avoids the overflow that offset + length could have. With size 100, offset
        // 96 and length 4 pass, while offset 98 leaves only 2 bytes and fails.
        return offset <= size && length <= size - offset;
    }
    bool Read(uint64_t offset, uint32_t *value) const
    {
        if (!Has(offset, 4))
            return false;
        const unsigned char *p = data + offset;
        *value = (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
        return true;
    }
};

/* The offset of the object with the title index, or 0 when there is none. */
uint64_t Perf_FindObject(const PerfBytes &bytes, uint32_t objectIndex)
{
    uint32_t headerLength, objects;
    if (!bytes.Read(PERF_BLOCK_HEADER_LENGTH, &headerLength) ||
        !bytes.Read(PERF_BLOCK_NUM_OBJECTS, &objects))
        return 0;
    // Offsets are 64-bit so that adding 32-bit lengths from the data does not wrap back into
    // range. Offset 0 is the block's own header, which frees 0 to mean "not found".
    uint64_t object = headerLength;
    for (uint32_t i = 0; i < objects && object != 0; i++) {
        uint32_t total, title;
        if (!bytes.Has(object, PERF_OBJECT_FIELDS_MIN) ||
            !bytes.Read(object + PERF_OBJECT_TOTAL_LENGTH, &total) ||
            !bytes.Read(object + PERF_OBJECT_TITLE_INDEX, &title))
            return 0;
        if (title == objectIndex)
            return object;
        // A zero length would visit the same object again until the count ran out.
        if (total == 0)
            return 0;
        object += total;
    }
    return 0;
}

}  // namespace

PerfResult PerfReadProcesses(const unsigned char *data, size_t size, uint32_t objectIndex,
                             const uint32_t counterIndex[PERF_COUNTERS],
                             std::vector<PerfProcess> *processes, PerfCounter *missing)
{
    const PerfBytes bytes = { data, size };
    uint64_t object = Perf_FindObject(bytes, objectIndex);
    if (object == 0)
        return PERF_NO_OBJECT;
    uint32_t definitionLength = 0, headerLength = 0, counters = 0, instances = 0;
    // The results need no test: Perf_FindObject has checked 44 bytes at this offset, and the last
    // field read here ends at 44.
    bytes.Read(object + PERF_OBJECT_DEFINITION_LENGTH, &definitionLength);
    bytes.Read(object + PERF_OBJECT_HEADER_LENGTH, &headerLength);
    bytes.Read(object + PERF_OBJECT_NUM_COUNTERS, &counters);
    bytes.Read(object + PERF_OBJECT_NUM_INSTANCES, &instances);
    /* An object without instances says so with -1. */
    if ((int32_t)instances < 0)
        instances = 0;

    bool found[PERF_COUNTERS] = {};
    uint32_t offset[PERF_COUNTERS] = {};
    uint64_t definition = object + headerLength;
    for (uint32_t i = 0; i < counters; i++) {
        uint32_t length, title, at;
        if (!bytes.Read(definition + PERF_COUNTER_BYTE_LENGTH, &length) ||
            !bytes.Read(definition + PERF_COUNTER_TITLE_INDEX, &title) ||
            !bytes.Read(definition + PERF_COUNTER_OFFSET, &at))
            break;
        // The first definition with a matching title wins; UINT32_MAX marks a name that the list
        // did not have.
        for (int k = 0; k < PERF_COUNTERS; k++)
            if (!found[k] && counterIndex[k] != UINT32_MAX && title == counterIndex[k]) {
                found[k] = true;
                offset[k] = at;
            }
        if (length == 0)
            break;
        definition += length;
    }
    // Checked before any instance is read, so processes is untouched when a counter is missing.
    for (int k = 0; k < PERF_COUNTERS; k++)
        if (!found[k]) {
            *missing = (PerfCounter)k;
            return PERF_MISSING_COUNTER;
        }

    // DefinitionLength covers the object header and the counter definitions, so the first instance
    // starts right after them.
    uint64_t instance = object + definitionLength;
    for (uint32_t n = 0; n < instances; n++) {
        uint32_t instanceLength, nameOffset, nameLength, blockLength;
        if (!bytes.Read(instance + PERF_INSTANCE_BYTE_LENGTH, &instanceLength) ||
            !bytes.Read(instance + PERF_INSTANCE_NAME_OFFSET, &nameOffset) ||
            !bytes.Read(instance + PERF_INSTANCE_NAME_LENGTH, &nameLength) ||
            instanceLength < PERF_INSTANCE_HEADER_MIN)
            break;
        // Each instance definition is followed by its counter block, and the next instance follows
        // that block. The minimum lengths of 24 and 4 make every round move forward.
        uint64_t block = instance + instanceLength;
        if (!bytes.Read(block + PERF_BLOCK_BYTE_LENGTH, &blockLength) || blockLength < 4)
            break;
        PerfProcess process;
        uint32_t *values[PERF_COUNTERS] = {
            &process.pid, &process.priority, &process.workingSet, &process.privateBytes,
        };
        // Offsets count from the start of the counter block: offset 8 needs a block of at least 12
        // bytes. The cast keeps a huge offset from wrapping past the test, and a skipped value
        // keeps its initial 0.
        for (int k = 0; k < PERF_COUNTERS; k++)
            if ((uint64_t)offset[k] + 4 <= blockLength)
                bytes.Read(block + offset[k], values[k]);
        uint64_t name = instance + nameOffset;
        // A name outside the data leaves the name empty, but the process is still listed.
        if (bytes.Has(name, nameLength))
            process.name = PerfNarrowName(data + name, nameLength);
        processes->push_back(process);
        instance = block + blockLength;
    }
    return PERF_OK;
}

std::string PerfNarrowName(const unsigned char *utf16, size_t length)
{
    std::string name;
    // Testing i + 1 ignores an odd last byte. The bytes 70 00 73 00 00 00 give "ps".
    for (size_t i = 0; i + 1 < length && name.size() < PERF_NAME_MAX; i += 2) {
        /* A unit whose low byte is 0 would end the narrowed text anyway. */
        if (utf16[i] == 0)
            break;
        name += (char)utf16[i];
    }
    return name;
}

double PerfTimeSeconds(unsigned hour, unsigned minute, unsigned second, unsigned milliseconds)
{
    // 1 h 2 min 3 s 500 ms gives 3600 + 120 + 3 + 0.5 = 3723.5.
    return hour * 3600.0 + minute * 60.0 + second + milliseconds * 0.001;
}

static void Perf_Format(char *out, size_t size, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    KorvFormatV(out, size, format, args);
    va_end(args);
}

void PerfFormatLine(char *out, size_t size, const PerfProcess &process, bool timesKnown,
                    double kernelSeconds, double userSeconds)
{
    char kernel[32] = "-", user[32] = "-";
    if (timesKnown) {
        Perf_Format(kernel, sizeof kernel, "%.2f", kernelSeconds);
        Perf_Format(user, sizeof user, "%.2f", userSeconds);
    }
    // The shift turns bytes into whole kilobytes, rounding down: 4195000 shows as 4096.
    Perf_Format(out, size, "%4u     %3u  %7uKb %7uKb %9s   %9s    %s\n", process.pid, process.priority,
                process.workingSet >> 10, process.privateBytes >> 10, kernel, user, process.name.c_str());
}

uint32_t PerfBasePriority(uint32_t priorityClass)
{
    static const struct {
        uint32_t priorityClass, base;
    } table[] = {
        { 0x40, 4 },        /* idle */
        { 0x4000, 6 },      /* below normal */
        { 0x20, 8 },        /* normal */
        { 0x8000, 10 },     /* above normal */
        { 0x80, 13 },       /* high */
        { 0x100, 24 },      /* realtime */
    };
    for (const auto &entry : table)
        if (entry.priorityClass == priorityClass)
            return entry.base;
    // Ps_FromSnapshot takes 0 as "unknown" and keeps the snapshot's own priority.
    return 0;
}

std::string PerfImageName(const char *exeFile)
{
    std::string name(exeFile);
    size_t length = name.size();
    // Setting bit 0x20 folds ASCII capitals to small letters, so "A.EXE" becomes "A".
    if (length >= 4 && name[length - 4] == '.' && (name[length - 3] | 0x20) == 'e' &&
        (name[length - 2] | 0x20) == 'x' && (name[length - 1] | 0x20) == 'e')
        name.resize(length - 4);
    // Cutting comes after the suffix test, which needs the real end of the name.
    if (name.size() > PERF_NAME_MAX)
        name.resize(PERF_NAME_MAX);
    return name;
}

bool ProcParseUnsigned(const char *text, uint32_t *value)
{
    if (*text == '\0')
        return false;
    uint64_t number = 0;
    for (; *text; text++) {
        if (*text < '0' || *text > '9')
            return false;
        number = number * 10 + (uint64_t)(*text - '0');
        // Testing after each digit keeps the 64-bit number from overflowing, however long the text
        // is: 4294967295 passes, 4294967296 fails. *value is written only on success.
        if (number > UINT32_MAX)
            return false;
    }
    *value = (uint32_t)number;
    return true;
}
