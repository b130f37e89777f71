#include <gtest/gtest.h>
#include <string.h>
#include <regex>
#include "proctest.h"
#include "perfblock.h"

using namespace korvtest;
using namespace proctest;
using namespace perfblock;

// RegQuery has the shape of RegQueryValueExA. ProcessTimes takes a process ID instead of a handle,
// so a process that cannot be opened is simply a FALSE from it.
typedef LONG (WINAPI *RegQuery)(HKEY, LPCSTR, LPDWORD, LPDWORD, LPBYTE, LPDWORD);
typedef BOOL (WINAPI *ProcessTimes)(DWORD pid, FILETIME *kernel, FILETIME *user);
typedef void (WINAPI *PsSeam)(RegQuery query, ProcessTimes times);

static const char kHeader[] = " PID   Priority   W'Set    P.Bytes  Krnl/secs  User/secs   Name";

/* The system as ps sees it through the seam: the counter names, the
 * performance data and the processes' times. */
static struct {
    Bytes names, data;
    bool sizeLeftUnchanged = false;     /* as Windows may answer ERROR_MORE_DATA */
    // Value names asked of HKEY_PERFORMANCE_DATA; queries for the counter names are not recorded.
    std::vector<std::string> dataQueries;
    // Buffer size passed in with each data query, in call order.
    std::vector<DWORD> buffersOffered;
} psSystem;

// Answers like RegQueryValueExA for two values: the data block under HKEY_PERFORMANCE_DATA,
// whatever name is asked for, and the names under "Counters" of any other key. Without a buffer it
// succeeds and just reports the size needed.
static LONG WINAPI Seam_Query(HKEY key, LPCSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size)
{
    const Bytes *value = &psSystem.names;
    if (key == HKEY_PERFORMANCE_DATA) {
        psSystem.dataQueries.push_back(name);
        // Has to be noted here, since the size is overwritten with the answer further down.
        psSystem.buffersOffered.push_back(*size);
        value = &psSystem.data;
    } else if (strcmp(name, "Counters") != 0) {
        return ERROR_FILE_NOT_FOUND;
    }
    if (type)
        *type = key == HKEY_PERFORMANCE_DATA ? REG_BINARY : REG_MULTI_SZ;
    if (data != NULL && *size < value->size()) {
        // With sizeLeftUnchanged the caller learns only that its buffer was too small, not by how
        // much.
        if (!(key == HKEY_PERFORMANCE_DATA && psSystem.sizeLeftUnchanged))
            *size = (DWORD)value->size();
        return ERROR_MORE_DATA;
    }
    if (data != NULL)
        memcpy(data, value->data(), value->size());
    *size = (DWORD)value->size();
    return ERROR_SUCCESS;
}

// FILETIME counts units of 100 nanoseconds in two 32-bit halves. 25 hours are 900000000000 units,
// which gives 209 in the high half and 2351835136 in the low one.
static FILETIME Duration(uint64_t hundredNanoseconds)
{
    FILETIME time = { (DWORD)hundredNanoseconds, (DWORD)(hundredNanoseconds >> 32) };
    return time;
}

const uint64_t kSecond = 10000000;

/* Process 1234 has run 25 hours in the kernel and 1:02:03.456 for the
 * user, process 4 10.25 seconds; the others cannot be opened. */
static BOOL WINAPI Seam_Times(DWORD pid, FILETIME *kernel, FILETIME *user)
{
    // 25 hours are 90000 seconds, and less one day of 86400 they show as 3600.00. The user time of
    // 3723.456 seconds shows as 3723.46.
    if (pid == 1234) {
        *kernel = Duration(25 * 3600 * kSecond);
        *user = Duration(3723 * kSecond + 4560000);
        return TRUE;
    }
    // The user time of 0 has to show as 0.00, unlike a time that cannot be read.
    if (pid == 4) {
        *kernel = Duration(10 * kSecond + 2500000);
        *user = Duration(0);
        return TRUE;
    }
    return FALSE;
}

/* The seams of korvproc.def: exported by ordinal only. */
static const int kPsSeamOrdinal = 2;
static const int kPrioritySeamOrdinal = 3;

/* No typed word reaches a seam: neither its own name nor the export name
 * that the host forms from a typed word finds it; its ordinal does. */
TEST(ProcSeams, AreReachedByOrdinalOnly)
{
    HMODULE module = LoadLibraryA("korvproc.dll");
    ASSERT_NE(module, nullptr);
    const struct {
        int ordinal;
        const char *names[2];
    } seams[] = {
        { kPsSeamOrdinal, { "ProcPsSeam", "Procpsseam" } },
        { kPrioritySeamOrdinal, { "ProcPrioritySeam", "Procpriorityseam" } },
    };
    for (const auto &s : seams) {
        EXPECT_NE(GetProcAddress(module, MAKEINTRESOURCEA(s.ordinal)), nullptr) << s.names[0];
        for (const char *name : s.names)
            EXPECT_EQ(GetProcAddress(module, name), nullptr) << name;
    }
}

class Ps : public testing::Test {
protected:
    void SetUp() override
    {
        psSystem.names = WindowsCounterNames();
        psSystem.data.clear();
        psSystem.sizeLeftUnchanged = false;
        psSystem.dataQueries.clear();
        psSystem.buffersOffered.clear();
        seam = (PsSeam)(void *)GetProcAddress(LoadLibraryA("korvproc.dll"), MAKEINTRESOURCEA(kPsSeamOrdinal));
        ASSERT_NE(seam, nullptr);
    }
    void TearDown() override
    {
        if (seam)
            seam(NULL, NULL);
    }
    void UseBuiltData(const Bytes &data)
    {
        psSystem.data = data;
        seam(Seam_Query, Seam_Times);
    }
    PsSeam seam = nullptr;
};

/* Every instance in the order of the data, the summary and the idle
 * process included; kilobytes rounded down; a day of processor time is
 * dropped; times that cannot be read show "-". */
TEST_F(Ps, ListsTheProcessObjectOfThePerformanceData)
{
    UseBuiltData(DataBlock({ ProcessObject({ { u"Idle", 0, 0, 16384, 0 },
                                             { u"System", 4, 8, 200704, 36864 },
                                             { u"busy", 1234, 13, 1048575, 2 * 1048576 + 1023 },
                                             { u"caf\u00e9", 88, 8, 1024, 1023 },
                                             { u"_Total", 0, 0, 1266687, 2134014 } }) }));
    Command command("korvproc.dll", "ps");
    Screenshot("ps_built_data", command.WaitBox("ps"));
    std::string text = command.BoxText("ps");
    EXPECT_EQ(SplitLines(text), std::vector<std::string>({
        kHeader,
        "   0       0       16Kb       0Kb         -           -    Idle",
        "   4       8      196Kb      36Kb     10.25        0.00    System",
        "1234      13     1023Kb    2048Kb   3600.00     3723.46    busy",
        "  88       8        1Kb       0Kb         -           -    caf\xe9",
        "   0       0     1236Kb    2083Kb         -           -    _Total",
    }));
    EXPECT_EQ(command.Exit(), 0u);
    EXPECT_EQ(psSystem.dataQueries, std::vector<std::string>({ "230" }));
}

/* Data larger than the first 12000 bytes: the buffer grows to what the
 * call asks for and 1000 bytes more, or, when the call leaves its size as
 * it was, to twice its size, until the data fit. */
TEST_F(Ps, TheBufferGrowsUntilTheDataFit)
{
    std::vector<Process> many;
    for (uint32_t i = 0; i < 700; i++)
        many.push_back({ u"process" + std::u16string(1, (char16_t)(u'a' + i % 26)), 1000 + i, 8, i * 1024, 0 });
    const struct {
        bool sizeLeftUnchanged;
        std::vector<DWORD> offered;
    } cases[] = { { false, { 12000, 0 } }, { true, { 12000, 24000, 48000, 96000 } } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sizeLeftUnchanged);
        UseBuiltData(DataBlock({ ProcessObject(many) }));
        ASSERT_GT(psSystem.data.size(), 48000u);
        ASSERT_LT(psSystem.data.size(), 96000u);
        psSystem.sizeLeftUnchanged = c.sizeLeftUnchanged;
        psSystem.buffersOffered.clear();
        Command command("korvproc.dll", "ps");
        std::vector<std::string> lines = SplitLines(command.BoxText("ps"));
        ASSERT_EQ(lines.size(), 701u);
        EXPECT_EQ(lines[700], "1699       8      699Kb       0Kb         -           -    processx");
        EXPECT_EQ(command.Exit(), 0u);
        std::vector<DWORD> offered = c.offered;
        if (!c.sizeLeftUnchanged)
            offered[1] = (DWORD)psSystem.data.size() + 1000;
        EXPECT_EQ(psSystem.buffersOffered, offered);
    }
}

TEST_F(Ps, AMissingCounterIsNamedAndNothingIsListed)
{
    const struct {
        uint32_t counter;
        const char *text;
    } cases[] = {
        { kIdProcess, "Cannot find the Process ID counter.\n" },
        { kPriorityBase, "Cannot find the Priority counter.\n" },
        { kWorkingSet, "Cannot find the Working Set counter.\n" },
        { kPrivateBytes, "Cannot find the Private Bytes counter.\n" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        Object object = ProcessObject({ { u"busy", 1234, 8, 4096, 4096 } });
        for (Counter &counter : object.counters)
            if (counter.titleIndex == c.counter)
                counter.titleIndex = 4321;
        UseBuiltData(DataBlock({ object }));
        Command command("korvproc.dll", "ps");
        MsgBoxInfo info = command.Message();
        EXPECT_EQ(info.caption, "Korvex Process Functions");
        EXPECT_EQ(info.text, c.text);
        EXPECT_EQ(command.Exit(), 1u);
    }
}

/* Wine's registry has no process object (its Perflib key names none), so
 * here ps lists the system's process snapshot; on Windows the same line
 * comes from the performance data. */
TEST_F(Ps, ATestProcessIsListedWithItsIdPriorityAndName)
{
    TestProcess child;
    ASSERT_TRUE(SetPriorityClass(child.info.hProcess, HIGH_PRIORITY_CLASS));
    Command command("korvproc.dll", "ps");
    std::vector<std::string> lines = SplitLines(command.BoxText("ps"));
    EXPECT_EQ(command.Exit(), 0u);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], kHeader);
    const std::regex numbers(" *([0-9]+) +([0-9]+) +([0-9]+)Kb +([0-9]+)Kb +([0-9]+\\.[0-9][0-9]|-) +"
                             "([0-9]+\\.[0-9][0-9]|-) +(.*)");
    int childLines = 0, ownLines = 0;
    for (size_t i = 1; i < lines.size(); i++) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, numbers)) << lines[i];
        if (std::stoul(m[1]) == child.Pid()) {
            childLines++;
            EXPECT_EQ(m[2], "13") << lines[i];
            EXPECT_EQ(m[7], "korvidle") << lines[i];
            EXPECT_GT(std::stoul(m[3]), 0u) << lines[i];
            EXPECT_NE(m[5], "-") << lines[i];
        }
        if (std::stoul(m[1]) == GetCurrentProcessId()) {
            ownLines++;
            EXPECT_EQ(m[2], "8") << lines[i];
            EXPECT_EQ(m[7], "proc_tests") << lines[i];
        }
    }
    EXPECT_EQ(childLines, 1);
    EXPECT_EQ(ownLines, 1);
}
