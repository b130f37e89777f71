/* ps's reading of the performance data, against data blocks built here. */
#include <gtest/gtest.h>
#include <string.h>
#include "perfdata.h"
#include "../proc/perfblock.h"

using namespace perfblock;

// The order is that of the PerfCounter values, so the place of an index in this array tells which
// counter it belongs to.
static const uint32_t kFourCounters[PERF_COUNTERS] = { kIdProcess, kPriorityBase, kWorkingSet, kPrivateBytes };

// The size goes along because the list contains zero bytes and may be cut short, so no terminator
// can bound the search.
static bool IndexOf(const Bytes &list, const char *name, uint32_t *index)
{
    return PerfCounterIndex((const char *)list.data(), list.size(), name, index);
}

// "Process" appears twice and the first index, 230, wins. Names are compared whole and by case. An
// empty name does not end the list, but an empty string in the place of an index does, so "behind"
// is not found.
TEST(PsCounterNames, TheFirstPairWithExactlyTheNameGivesItsIndex)
{
    Bytes list = CounterNames({ { 1, "1847" }, { 230, "Process" }, { 784, "ID Process" },
                                { 232, "Process" }, { 12, "" }, { 13, "after an empty name" } });
    /* The empty string that ends the list, and a pair behind it. */
    list.insert(list.end(), { '1', '4', 0, 'b', 'e', 'h', 'i', 'n', 'd', 0, 0 });
    const struct {
        const char *name;
        bool found;
        uint32_t index;
    } cases[] = {
        { "Process", true, 230 },   { "ID Process", true, 784 }, { "1847", true, 1 },
        { "process", false, 0 },    { "ID", false, 0 },          { "ID Process ", false, 0 },
        { "Thread", false, 0 },     { "1", false, 0 },
        { "after an empty name", true, 13 }, { "behind", false, 0 },
    };
    for (const auto &c : cases) {
        // A failed search must leave the caller's index alone; 4242 occurs nowhere in the list and
        // would show a write.
        uint32_t index = 4242;
        EXPECT_EQ(IndexOf(list, c.name, &index), c.found) << c.name;
        EXPECT_EQ(index, c.found ? c.index : 4242u) << c.name;
    }
}

TEST(PsCounterNames, ListsWithoutTheProcessObjectOrCutShortFindNothing)
{
    uint32_t index = 0;
    /* What Wine's Perflib key holds. */
    const char wine[] = "1\0" "1847\0" "1846\0" "End Marker\0";
    // The literal is written in pieces because a digit directly after \0 would be read as part of
    // the octal escape. sizeof also counts the terminator the compiler adds, which serves as the
    // empty string that ends the list.
    EXPECT_FALSE(PerfCounterIndex(wine, sizeof wine, "Process", &index));
    EXPECT_TRUE(PerfCounterIndex(wine, sizeof wine, "End Marker", &index));
    EXPECT_EQ(index, 1846u);
    /* Every cut of a list: nothing is read beyond it. */
    Bytes list = WindowsCounterNames();
    for (size_t size = 0; size < list.size(); size++) {
        Bytes cut(list.begin(), list.begin() + size);
        uint32_t found = 0;
        bool whole = IndexOf(cut, "ID Process", &found);
        // Without the last byte, only the list's closing zero is lost and the name is still whole.
        // One byte less takes the name's own terminator, and an unterminated name must not match.
        // This relies on "ID Process" being the last pair of the list.
        EXPECT_EQ(whole, size >= list.size() - 1) << size;
    }
}

// Idle and _Total share the pid 0, so a pid alone does not identify an entry. The sizes lie at
// limits: a working set of all 32 bits, and byte counts just below a whole kilobyte.
static std::vector<Process> SomeProcesses()
{
    return { { u"Idle", 0, 0, 16384, 0 },
             { u"System", 4, 8, 200704, 36864 },
             { u"busy", 1234, 13, 1048575, 2 * 1048576 + 1023 },
             { u"_Total", 0, 0, 0xFFFFFFFFu, 123456789 } };
}

static PerfResult Read(const Bytes &data, std::vector<PerfProcess> *processes,
                       const uint32_t *counters = kFourCounters, PerfCounter *missing = nullptr)
{
    // Most callers do not care which counter is missing, but PerfReadProcesses is still given a
    // valid place to write it.
    PerfCounter ignored;
    return PerfReadProcesses(data.data(), data.size(), kProcess, counters, processes,
                             missing ? missing : &ignored);
}

// Nothing is filtered or sorted: Idle and the _Total sum come back as entries like the others, and
// leaving them out is up to the caller.
TEST(PsPerfData, EveryInstanceInTheOrderOfTheData)
{
    std::vector<PerfProcess> processes;
    ASSERT_EQ(Read(DataBlock({ ProcessObject(SomeProcesses()) }), &processes), PERF_OK);
    std::vector<Process> expected = SomeProcesses();
    ASSERT_EQ(processes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++) {
        EXPECT_EQ(processes[i].pid, expected[i].pid);
        EXPECT_EQ(processes[i].priority, expected[i].priority);
        EXPECT_EQ(processes[i].workingSet, expected[i].workingSet);
        EXPECT_EQ(processes[i].privateBytes, expected[i].privateBytes);
    }
    EXPECT_EQ(processes[0].name, "Idle");
    EXPECT_EQ(processes[3].name, "_Total");
}

// The thread object also has a counter with the index of the process id. The object must therefore
// be chosen by its own title index first, or pid 99 would be taken from the wrong one.
TEST(PsPerfData, TheProcessObjectIsFoundBehindAnother)
{
    Object thread;
    thread.titleIndex = kThread;
    thread.counters = { { kIdProcess, 8 } };
    thread.instances = { { u"0", { { 8, 99 } } } };
    std::vector<PerfProcess> processes;
    ASSERT_EQ(Read(DataBlock({ thread, ProcessObject(SomeProcesses()) }), &processes), PERF_OK);
    ASSERT_EQ(processes.size(), 4u);
    EXPECT_EQ(processes[2].pid, 1234u);
    EXPECT_EQ(Read(DataBlock({ thread }), &processes), PERF_NO_OBJECT);
}

// The last case lists its two absent counters in reverse, yet the priority is named because it
// comes first in column order. A 0 in absent leaves the second place unused.
TEST(PsPerfData, TheFirstMissingCounterInColumnOrderIsNamed)
{
    const struct {
        uint32_t absent[2];
        PerfCounter missing;
    } cases[] = {
        { { kIdProcess, 0 }, PERF_ID_PROCESS },
        { { kPriorityBase, 0 }, PERF_PRIORITY_BASE },
        { { kWorkingSet, 0 }, PERF_WORKING_SET },
        { { kPrivateBytes, 0 }, PERF_PRIVATE_BYTES },
        { { kPrivateBytes, kPriorityBase }, PERF_PRIORITY_BASE },
    };
    for (const auto &c : cases) {
        Object object = ProcessObject(SomeProcesses());
        std::vector<Counter> kept;
        for (const Counter &counter : object.counters)
            if (counter.titleIndex != c.absent[0] && counter.titleIndex != c.absent[1])
                kept.push_back(counter);
        object.counters = kept;
        std::vector<PerfProcess> processes;
        // PERF_COUNTERS is one past the real counters, so a result that was never written cannot
        // pass for one.
        PerfCounter missing = PERF_COUNTERS;
        EXPECT_EQ(Read(DataBlock({ object }), &processes, kFourCounters, &missing), PERF_MISSING_COUNTER);
        EXPECT_EQ(missing, c.missing) << c.absent[0];
        EXPECT_TRUE(processes.empty());
    }
    /* A counter whose name the list lacks is missing too. */
    const uint32_t unnamed[PERF_COUNTERS] = { kIdProcess, kPriorityBase, UINT32_MAX, kPrivateBytes };
    std::vector<PerfProcess> processes;
    PerfCounter missing = PERF_COUNTERS;
    EXPECT_EQ(Read(DataBlock({ ProcessObject(SomeProcesses()) }), &processes, unnamed, &missing),
              PERF_MISSING_COUNTER);
    EXPECT_EQ(missing, PERF_WORKING_SET);
}

TEST(PsPerfData, NoProcessObjectInAnEmptyOrShortBlock)
{
    std::vector<PerfProcess> processes;
    EXPECT_EQ(Read(DataBlock({}), &processes), PERF_NO_OBJECT);     /* what Wine answers */
    EXPECT_EQ(Read(Bytes(20, 0), &processes), PERF_NO_OBJECT);
    EXPECT_EQ(Read(Bytes(), &processes), PERF_NO_OBJECT);
    /* An object without instances says so with -1. */
    Object object = ProcessObject({});
    // An object that is present but has no instances is a success with an empty list, unlike a
    // missing object.
    object.numInstances = -1;
    EXPECT_EQ(Read(DataBlock({ object }), &processes), PERF_OK);
    EXPECT_TRUE(processes.empty());
}

// Each cut length is tried from nothing up to one byte short of the whole. The result code varies
// with the place of the cut and is not compared.
TEST(PsPerfData, DataCutAnywhereGiveOnlyWhatTheyHold)
{
    Bytes whole = DataBlock({ ProcessObject(SomeProcesses()) });
    std::vector<PerfProcess> full;
    ASSERT_EQ(Read(whole, &full), PERF_OK);
    for (size_t size = 0; size < whole.size(); size++) {
        /* A copy of exactly the size, so that the sanitizers see a read beyond it. */
        Bytes cut(whole.begin(), whole.begin() + size);
        std::vector<PerfProcess> processes;
        Read(cut, &processes);
        ASSERT_LE(processes.size(), full.size()) << size;
        // The last process may have lost part of its counters to the cut, so its values are not
        // compared. Writing i + 1 on the left avoids the wrap that size() - 1 would give for an
        // empty list.
        for (size_t i = 0; i + 1 < processes.size(); i++)
            EXPECT_EQ(processes[i].pid, full[i].pid) << size;
    }
    /* Lengths that would point outside the data or never advance. */
    Bytes broken = whole;
    // The block header takes 96 bytes, the object header 64 and six counter definitions 40 each,
    // so the first instance starts at 400. A length of 0 would keep a walk on the same instance
    // forever; reading must end there instead.
    Put32(broken, 96 + 64 + 40 * 6, 0);         /* the first instance's ByteLength */
    std::vector<PerfProcess> processes;
    EXPECT_EQ(Read(broken, &processes), PERF_OK);
    EXPECT_TRUE(processes.empty());
    broken = whole;
    // Added to the object's offset of 96 in 32 bits, this length would wrap to 80, back inside the
    // data, so a check made after such a sum would pass.
    Put32(broken, 96 + 4, 0xFFFFFFF0u);         /* DefinitionLength */
    EXPECT_EQ(Read(broken, &processes), PERF_OK);
    EXPECT_TRUE(processes.empty());
}

// Only the low byte of each 16-bit unit is kept: U+4E2D becomes 0x2D, a hyphen, and U+0141 becomes
// 0x41, the letter A. U+0F00 has a low byte of zero, which ends the name after "ab".
TEST(PsPerfData, InstanceNamesAreNarrowedToTheirLowBytesAndCut)
{
    const struct {
        std::u16string name;
        std::string shown;
    } cases[] = {
        { u"notepad", "notepad" },
        { u"caf\u00e9", "caf\xe9" },
        { u"\u4e2d-\u0141", "\x2d-\x41" },
        { u"ab\u0f00cd", "ab" },
        { std::u16string(300, u'n'), std::string(255, 'n') },
        { u"", "" },
    };
    for (const auto &c : cases) {
        std::vector<PerfProcess> processes;
        ASSERT_EQ(Read(DataBlock({ ProcessObject({ { c.name, 8, 8, 0, 0 } }) }), &processes), PERF_OK);
        ASSERT_EQ(processes.size(), 1u);
        EXPECT_EQ(processes[0].name, c.shown);
    }
    /* A name without its terminator, and one of an odd number of bytes. */
    const unsigned char bytes[] = { 'a', 0, 'b', 0, 'c' };
    EXPECT_EQ(PerfNarrowName(bytes, 4), "ab");
    // The fifth byte is half a unit and is left out.
    EXPECT_EQ(PerfNarrowName(bytes, 5), "ab");
    EXPECT_EQ(PerfNarrowName(bytes, 0), "");
}

TEST(PsListing, LinesShowKilobytesRoundedDownAndTheTimesOfTheDay)
{
    // 1048575 bytes are one short of 1024 kilobytes and show as 1023, and the 1023 bytes beyond
    // 2048 kilobytes are dropped. The second time is 3600 + 120 + 3.456 seconds, shown as 3723.46.
    PerfProcess busy;
    busy.pid = 1234;
    busy.priority = 13;
    busy.workingSet = 1048575;
    busy.privateBytes = 2 * 1048576 + 1023;
    busy.name = "busy";
    char line[PERF_LINE_SIZE];
    /* 25 hours of kernel time give the fields of 1:00:00 on the next day. */
    PerfFormatLine(line, sizeof line, busy, true, PerfTimeSeconds(1, 0, 0, 0), PerfTimeSeconds(1, 2, 3, 456));
    EXPECT_STREQ(line, "1234      13     1023Kb    2048Kb   3600.00     3723.46    busy\n");
    PerfProcess idle;
    idle.name = "Idle";
    idle.workingSet = 0xFFFFFFFFu;
    // With false the times are unknown and show as dashes, so the two zeros passed here do not
    // appear.
    PerfFormatLine(line, sizeof line, idle, false, 0, 0);
    EXPECT_STREQ(line, "   0       0  4194303Kb       0Kb         -           -    Idle\n");
    EXPECT_DOUBLE_EQ(PerfTimeSeconds(23, 59, 59, 999), 86399.999);
    EXPECT_DOUBLE_EQ(PerfTimeSeconds(0, 0, 0, 10), 0.01);
    /* A line too long for its buffer is cut and stays terminated. */
    char small[20];
    PerfFormatLine(small, sizeof small, idle, true, 0, 0);
    EXPECT_STREQ(small, "   0       0  41943");
}

// A priority class has to match exactly: 0x21 contains the bits of 0x20 but gives 0, as an unknown
// class does. From an image name one final ".exe" is removed in either case, so "a.exe.exe" keeps
// its first.
TEST(PsSnapshot, BasePrioritiesOfTheClassesAndImageNames)
{
    const struct {
        uint32_t priorityClass, base;
    } classes[] = { { 0x40, 4 }, { 0x4000, 6 }, { 0x20, 8 }, { 0x8000, 10 }, { 0x80, 13 }, { 0x100, 24 },
                    { 0, 0 }, { 0x21, 0 } };
    for (const auto &c : classes)
        EXPECT_EQ(PerfBasePriority(c.priorityClass), c.base) << c.priorityClass;
    const struct {
        const char *exe, *name;
    } names[] = { { "notepad.exe", "notepad" }, { "CMD.EXE", "CMD" }, { "a.exe.exe", "a.exe" },
                  { "winedevice", "winedevice" }, { "x.com", "x.com" }, { ".exe", "" }, { "exe", "exe" } };
    for (const auto &c : names)
        EXPECT_EQ(PerfImageName(c.exe), c.name) << c.exe;
    EXPECT_EQ(PerfImageName((std::string(300, 'p') + ".exe").c_str()), std::string(255, 'p'));
}

// Signs, blanks and trailing text are refused, where strtoul would accept "-1" and turn it into a
// large number. 4294967296 is one past the range and fails instead of wrapping to 0.
TEST(PriorityArguments, OnlyWholeDecimalNumbersOf32Bits)
{
    const struct {
        const char *text;
        bool valid;
        uint32_t value;
    } cases[] = {
        { "0", true, 0 },        { "123", true, 123 },    { "4294967295", true, 4294967295u },
        { "007", true, 7 },      { "4294967296", false, 0 }, { "99999999999999999999", false, 0 },
        { "", false, 0 },        { "12abc", false, 0 },   { "abc", false, 0 },
        { "-1", false, 0 },      { "+1", false, 0 },      { " 1", false, 0 },
        { "1 ", false, 0 },      { "0x10", false, 0 },
    };
    for (const auto &c : cases) {
        // After a refusal the caller's variable must still hold its old value, here 42.
        uint32_t value = 42;
        EXPECT_EQ(ProcParseUnsigned(c.text, &value), c.valid) << c.text;
        EXPECT_EQ(value, c.valid ? c.value : 42u) << c.text;
    }
}
