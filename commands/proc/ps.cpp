/*
 * ps: every process with its ID, base priority, working set, private bytes
 * and processor times, in a display box.  The processes come from the
 * process object of the system's performance data; a system that offers
 * no such object (Wine's registry has none) is listed from its process
 * snapshot and memory counters instead, in the same columns.
 */
#include <stddef.h>
#include <stdio.h>
#include "procint.h"
#include <tlhelp32.h>
#include <psapi.h>
#include <winperf.h>
#include "perfdata.h"

/* The walk reads the published layout at these offsets. */
static_assert(offsetof(PERF_DATA_BLOCK, HeaderLength) == PERF_BLOCK_HEADER_LENGTH, "layout");
static_assert(offsetof(PERF_DATA_BLOCK, NumObjectTypes) == PERF_BLOCK_NUM_OBJECTS, "layout");
static_assert(offsetof(PERF_OBJECT_TYPE, DefinitionLength) == PERF_OBJECT_DEFINITION_LENGTH, "layout");
static_assert(offsetof(PERF_OBJECT_TYPE, HeaderLength) == PERF_OBJECT_HEADER_LENGTH, "layout");
static_assert(offsetof(PERF_OBJECT_TYPE, ObjectNameTitleIndex) == PERF_OBJECT_TITLE_INDEX, "layout");
static_assert(offsetof(PERF_OBJECT_TYPE, NumCounters) == PERF_OBJECT_NUM_COUNTERS, "layout");
static_assert(offsetof(PERF_OBJECT_TYPE, NumInstances) == PERF_OBJECT_NUM_INSTANCES, "layout");
static_assert(offsetof(PERF_COUNTER_DEFINITION, CounterNameTitleIndex) == PERF_COUNTER_TITLE_INDEX, "layout");
static_assert(offsetof(PERF_COUNTER_DEFINITION, CounterOffset) == PERF_COUNTER_OFFSET, "layout");
static_assert(offsetof(PERF_INSTANCE_DEFINITION, NameOffset) == PERF_INSTANCE_NAME_OFFSET, "layout");
static_assert(offsetof(PERF_INSTANCE_DEFINITION, NameLength) == PERF_INSTANCE_NAME_LENGTH, "layout");

#define PS_PERFLIB_KEY "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Perflib\\009"
#define PS_FIRST_DATA_SIZE 12000
#define PS_DATA_MARGIN 1000
#define PS_DATA_LIMIT (64u << 20)       /* a system that keeps asking for more is given up */

static const char psHeader[] = " PID   Priority   W'Set    P.Bytes  Krnl/secs  User/secs   Name\r\n";

static BOOL WINAPI Ps_SystemTimes(DWORD pid, FILETIME *kernel, FILETIME *user)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, pid);
    if (process == NULL)
        return FALSE;
    FILETIME creation, exit;
    BOOL read = GetProcessTimes(process, &creation, &exit, kernel, user);
    CloseHandle(process);
    return read;
}

/* What ps asks of the system; the tests put data of their own in place. */
static struct {
    ProcRegQuery query;
    ProcProcessTimes times;
} psSystem = { RegQueryValueExA, Ps_SystemTimes };

/* Puts query and times in place of the system's; nulls restore them. */
extern "C" void WINAPI ProcPsSeam(ProcRegQuery query, ProcProcessTimes times)
{
    psSystem.query = query ? query : RegQueryValueExA;
    psSystem.times = times ? times : Ps_SystemTimes;
}

/* A block of bytes on the process heap, released on every way out. */
struct PsBlock {
    BYTE *bytes = NULL;
    DWORD capacity = 0;
    DWORD used = 0;

    PsBlock() = default;
    PsBlock(const PsBlock &) = delete;
    PsBlock &operator=(const PsBlock &) = delete;
    ~PsBlock()
    {
        if (bytes)
            HeapFree(GetProcessHeap(), 0, bytes);
    }
    bool Resize(DWORD size)
    {
        BYTE *block = (BYTE *)(bytes ? HeapReAlloc(GetProcessHeap(), 0, bytes, size)
                                     : HeapAlloc(GetProcessHeap(), 0, size));
        if (block == NULL)
            return false;
        bytes = block;
        capacity = size;
        return true;
    }
};

/* The "Counters" value of the Perflib key. */
static bool Ps_ReadCounterNames(PsBlock *names)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, PS_PERFLIB_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD type, size = 0;
    bool read = psSystem.query(key, "Counters", NULL, &type, NULL, &size) == ERROR_SUCCESS &&
                size > 0 && names->Resize(size) &&
                psSystem.query(key, "Counters", NULL, &type, names->bytes, &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    names->used = read && size <= names->capacity ? size : 0;
    return read;
}

/* The performance data of one object.  While the data do not fit, the
 * block grows to the size that the call asked for and a margin; the system
 * may leave that size as it was, and then the block doubles, so that the
 * query is not repeated a thousand bytes at a time. */
static bool Ps_ReadPerformanceData(const char *valueName, PsBlock *data)
{
    bool read = data->Resize(PS_FIRST_DATA_SIZE);
    while (read) {
        DWORD type, size = data->capacity;
        LONG result = psSystem.query(HKEY_PERFORMANCE_DATA, valueName, NULL, &type, data->bytes, &size);
        if (result == ERROR_SUCCESS) {
            data->used = size <= data->capacity ? size : 0;
            break;
        }
        DWORD wanted = size > data->capacity ? size + PS_DATA_MARGIN : data->capacity * 2;
        read = result == ERROR_MORE_DATA && wanted <= PS_DATA_LIMIT && data->Resize(wanted);
    }
    RegCloseKey(HKEY_PERFORMANCE_DATA);
    return read;
}

/* The processes of the performance data: PERF_NO_OBJECT when the system
 * offers no process object (or its data cannot be read). */
static PerfResult Ps_FromPerformanceData(std::vector<PerfProcess> *processes, PerfCounter *missing)
{
    PsBlock names, data;
    uint32_t objectIndex;
    if (!Ps_ReadCounterNames(&names) ||
        !PerfCounterIndex((const char *)names.bytes, names.used, "Process", &objectIndex))
        return PERF_NO_OBJECT;
    char valueName[16];
    _snprintf(valueName, sizeof valueName, "%u", objectIndex);
    valueName[sizeof valueName - 1] = '\0';
    if (!Ps_ReadPerformanceData(valueName, &data))
        return PERF_NO_OBJECT;
    uint32_t counters[PERF_COUNTERS];
    for (int k = 0; k < PERF_COUNTERS; k++)
        if (!PerfCounterIndex((const char *)names.bytes, names.used, perfCounterNames[k], &counters[k]))
            counters[k] = UINT32_MAX;
    return PerfReadProcesses(data.bytes, data.used, objectIndex, counters, processes, missing);
}

/* GetProcessMemoryInfo, from the process status library when the system
 * has one. */
struct PsMemoryCounters {
    typedef BOOL (WINAPI *Query)(HANDLE process, PROCESS_MEMORY_COUNTERS *counters, DWORD size);
    HMODULE library;
    Query query = NULL;

    PsMemoryCounters() : library(LoadLibraryA("psapi.dll"))
    {
        if (library)
            query = (Query)(void *)GetProcAddress(library, "GetProcessMemoryInfo");
    }
    ~PsMemoryCounters()
    {
        if (library)
            FreeLibrary(library);
    }
    PsMemoryCounters(const PsMemoryCounters &) = delete;
    PsMemoryCounters &operator=(const PsMemoryCounters &) = delete;
};

/* The processes of the system's snapshot.  The base priority is the one
 * of the process's class where the process can be opened: Wine's snapshot
 * gives its own class number there instead.  Private bytes are the commit
 * charge (PagefileUsage), which is the same value. */
static bool Ps_FromSnapshot(std::vector<PerfProcess> *processes)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    PsMemoryCounters memory;
    PROCESSENTRY32 entry;
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
        PerfProcess process;
        process.pid = entry.th32ProcessID;
        process.priority = (uint32_t)entry.pcPriClassBase;
        process.name = PerfImageName(entry.szExeFile);
        HANDLE handle = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, entry.th32ProcessID);
        if (handle) {
            uint32_t base = PerfBasePriority(GetPriorityClass(handle));
            if (base != 0)
                process.priority = base;
            PROCESS_MEMORY_COUNTERS counters;
            if (memory.query && memory.query(handle, &counters, sizeof counters)) {
                process.workingSet = (uint32_t)counters.WorkingSetSize;
                process.privateBytes = (uint32_t)counters.PagefileUsage;
            }
            CloseHandle(handle);
        }
        processes->push_back(process);
    }
    CloseHandle(snapshot);
    return true;
}

static double Ps_Seconds(const FILETIME &time)
{
    SYSTEMTIME fields;
    if (!FileTimeToSystemTime(&time, &fields))
        return 0.0;
    return PerfTimeSeconds(fields.wHour, fields.wMinute, fields.wSecond, fields.wMilliseconds);
}

/* The listing in a display box, then the box's message loop until the
 * user closes it.  The exit code. */
static DWORD Ps_Show(const std::vector<PerfProcess> &processes)
{
    HWND box = DisplayBoxModeless(NULL, "ps", NULL, DISPLAY_BUTTON_OK, NULL);
    if (box == NULL)
        return 1;
    DisplayBoxAddText(box, psHeader);
    for (const PerfProcess &process : processes) {
        FILETIME kernel, user;
        bool known = psSystem.times(process.pid, &kernel, &user) != FALSE;
        char line[PERF_LINE_SIZE];
        PerfFormatLine(line, sizeof line, process, known, known ? Ps_Seconds(kernel) : 0.0,
                       known ? Ps_Seconds(user) : 0.0);
        DisplayBoxAddText(box, line);
    }
    DisplayBoxModelessEnable(box);
    DisplayBoxWait(box);
    return 0;
}

KORV_COMMAND(Ps)
{
    OwnedRecord command(record);
    const OneSwitch ps = { "ps", "ps", procInstance, false };
    DWORD exit = 0;
    if (OneSwitch_Read(ps, command.r, &exit) == 0)
        return exit;

    static const char *const missingText[PERF_COUNTERS] = {
        "Cannot find the Process ID counter.\n",
        "Cannot find the Priority counter.\n",
        "Cannot find the Working Set counter.\n",
        "Cannot find the Private Bytes counter.\n",
    };
    std::vector<PerfProcess> processes;
    PerfCounter missing = PERF_ID_PROCESS;
    switch (Ps_FromPerformanceData(&processes, &missing)) {
    case PERF_MISSING_COUNTER:
        ShowMessage("%s", missingText[missing]);
        return 1;
    case PERF_NO_OBJECT:
        if (!Ps_FromSnapshot(&processes)) {
            ShowMessage("Cannot list the processes.  The error was:\r\n%s", ErrorCodeText(GetLastError()).text);
            return 1;
        }
        break;
    case PERF_OK:
        break;
    }
    return Ps_Show(processes);
}
