/*
 * The library table, the dispatcher and the built-in commands load,
 * unload and libraries/libs.
 *
 * A command thread holds a reference of its own to its library for as long
 * as it runs, so that unload, or the end of the host, never pulls the code
 * from under a running command: the reference is taken before the thread
 * starts and dropped by FreeLibraryAndExitThread when the command returns.
 * The host keeps the threads' handles, so that its end can stop the
 * commands still running and wait for them.
 */
#include <windows.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <algorithm>
#include <vector>
#include "korvutil.h"
#include "korvfmt.h"
#include "korvcmd.h"
#include "cmdline.h"
#include "history.h"
#include "hostbox.h"
#include "libnames.h"
#include "parse.h"
#include "running.h"
#include "safestart.h"
#include "library.h"

#define LIBRARY_LIMIT 16
#define BASIC_LIBRARY "korvapi.dll"
#define EXTENSIONS_SIZE 512         /* the settings value: 511 characters */
#define END_COMMANDS_MS 10000       /* how long the end of the host waits for its commands */
#define COMMAND_NAME_SIZE 64

#define TEXT_CANNOT_LOAD "Cannot load the command library \"%s\" needed by Korvex.  Check that you " \
    "have this file either in the same directory as Korvex or in your Windows directory."

struct LibraryEntry {
    HMODULE module;
    char fileName[LIBRARY_NAME_SIZE];
    long long faults;               /* commands of it that stopped with an exception, ever */
};

/* The host's one table, module-wide on purpose: the host window thread is
 * its only user. */
static struct {
    LibraryEntry entries[LIBRARY_LIMIT];
    int entryCount;
    int ready;
    std::vector<std::string> heldBack;  /* extensions not loaded at start: they faulted */
} table;

/* What a command thread starts with: the command, its record and the
 * thread's own reference to the library. */
struct CommandStart {
    CommandProc proc;
    CommandRecord *record;
    HMODULE module;
    char name[COMMAND_NAME_SIZE];   /* the command word, for the report of a fault */
};

/* Loads a library into the next entry; shows the failure message and
 * leaves the table unchanged when the name is too long or will not load.
 * The library is marked as loading meanwhile: a fault in its entry point
 * that the system reports, or one that ends the host, leaves the mark, and
 * the library is held back at the next start. */
static int Library_Add(const char *name, int fits)
{
    LibraryEntry *entry = &table.entries[table.entryCount];
    if (!fits) {
        HostMessage(TEXT_CANNOT_LOAD, name);
        return 0;
    }
    SafeStart_Loading(name, 1);
    HMODULE module = LoadLibraryA(name);
    if (module == NULL && GetLastError() == ERROR_NOACCESS) {
        HostMessage("The library %s faulted while it was loading and is not loaded.  Korvex "
                    "will not load it at its next start either; type \"load %s\" to try it "
                    "again.", name, name);
        return 0;
    }
    SafeStart_Loading(name, 0);
    if (module == NULL) {
        HostMessage(TEXT_CANNOT_LOAD, name);
        return 0;
    }
    lstrcpynA(entry->fileName, name, sizeof entry->fileName);
    entry->module = module;
    entry->faults = SafeStart_Mark(name).faults;
    table.entryCount++;
    return 1;
}

/* Why a library is held back, as the messages and libs say it. */
static std::string Library_WhyHeld(const FaultMark &mark)
{
    if (mark.loading)
        return "it faulted while loading";
    return "its commands faulted " + std::to_string(mark.faults) + " times";
}

/* Names the extensions that were held back at start, and how to bring
 * each back. */
static void Library_TellHeldBack(void)
{
    if (table.heldBack.empty())
        return;
    std::string text = "Korvex has not loaded these libraries, which faulted:\r\n";
    for (const std::string &name : table.heldBack)
        text += name + " (" + Library_WhyHeld(SafeStart_Mark(name.c_str())) + ")\r\n";
    text += "Type \"load NAME\" to bring one back.";
    HostMessage("%s", text.c_str());
}

int LoadLibraries(void)
{
    char list[EXTENSIONS_SIZE];
    char name[LIBRARY_NAME_SIZE];
    int fits;

    table.entryCount = 0;
    table.heldBack.clear();
    SafeStart_Read();
    if (!Library_Add(BASIC_LIBRARY, 1))
        return 0;

    GetPrivateProfileStringA("Extensions", "Extensions", "", list, sizeof list, KORVEX_INI);
    for (const char *next = Extensions_Next(list, name, sizeof name, &fits); next != NULL;
         next = Extensions_Next(next, name, sizeof name, &fits)) {
        if (table.entryCount == LIBRARY_LIMIT) {
            HostMessage("Warning: Korvex has tried to load more than the limit of %i extension "
                        "libraries.  You need to reduce the number of libraries specified in "
                        "Korvex.Ini.", LIBRARY_LIMIT);
            break;
        }
        if (fits && Faults_HeldBack(SafeStart_Mark(name)))
            table.heldBack.push_back(name);
        else
            Library_Add(name, fits);
    }
    table.ready = 1;
    Library_TellHeldBack();
    return 1;
}

std::string EndCommands(void)
{
    table.ready = 0;
    return Running_End(END_COMMANDS_MS);
}

void FreeLibraries(void)
{
    for (int i = 0; i < table.entryCount; i++)
        FreeLibrary(table.entries[i].module);
    table.entryCount = 0;
    table.ready = 0;
}

static void Library_FreeRecord(CommandRecord *record)
{
    HeapFree(GetProcessHeap(), 0, record);
}

/* Takes the library off the list of those held back at start. */
static void Library_BringBack(const char *name)
{
    SafeStart_Clear(name);
    table.heldBack.erase(std::remove_if(table.heldBack.begin(), table.heldBack.end(),
                                        [&](const std::string &held) {
                                            return lstrcmpiA(held.c_str(), name) == 0;
                                        }),
                         table.heldBack.end());
}

/* load <library>: also brings back a library that faulted, its count of
 * faults cleared. */
static void Builtin_Load(CommandRecord *record)
{
    if (record->argc < 2)
        HostMessage("Syntax: load <library>");
    else if (table.entryCount == LIBRARY_LIMIT)
        HostMessage("You already have the maximum of %i libraries loaded.  You will have to "
                    "remove one or more libraries before you can add any more.", LIBRARY_LIMIT);
    else {
        int fits = strlen(record->argv[1]) < LIBRARY_NAME_SIZE;
        if (fits)
            Library_BringBack(record->argv[1]);
        if (Library_Add(record->argv[1], fits))
            HostMessage("Library %s loaded.", record->argv[1]);
    }
    Library_FreeRecord(record);
}

/* unload <library>: the first extension entry of that name, quietly
 * nothing when there is none. */
static void Builtin_Unload(CommandRecord *record)
{
    if (record->argc < 2) {
        HostMessage("Syntax: unload <library>");
        Library_FreeRecord(record);
        return;
    }
    for (int i = 1; i < table.entryCount; i++) {
        if (lstrcmpiA(table.entries[i].fileName, record->argv[1]) != 0)
            continue;
        FreeLibrary(table.entries[i].module);
        memmove(&table.entries[i], &table.entries[i + 1],
                (size_t)(table.entryCount - i - 1) * sizeof table.entries[0]);
        table.entryCount--;
        HostMessage("Library %s unloaded.", record->argv[1]);
        break;
    }
    Library_FreeRecord(record);
}

/* One line of the list: the name, and how often its commands faulted. */
static std::string Builtin_Entry(const LibraryEntry &entry)
{
    char line[LIBRARY_NAME_SIZE + 40];
    if (entry.faults == 0)
        _snprintf(line, sizeof line, "%s\r\n", entry.fileName);
    else
        _snprintf(line, sizeof line, "%s (faulted %I64d time%s)\r\n", entry.fileName, entry.faults,
                  entry.faults == 1 ? "" : "s");
    line[sizeof line - 1] = '\0';
    return line;
}

/* libraries, libs: the extension entries in a display box, and the basic
 * library too once one of its commands has faulted; then those held back
 * at start, each with its mark. */
static void Builtin_Libraries(CommandRecord *record)
{
    int first = table.entries[0].faults > 0 ? 0 : 1;
    if (first == table.entryCount && table.heldBack.empty()) {
        HostMessage("There are no additional Korvex libraries loaded.");
    } else {
        std::string text = "Libraries loaded:\r\n";
        for (int i = first; i < table.entryCount; i++)
            text += Builtin_Entry(table.entries[i]);
        if (!table.heldBack.empty())
            text += "Held back (type \"load NAME\" to bring one back):\r\n";
        for (const std::string &name : table.heldBack)
            text += name + " (held back: " + Library_WhyHeld(SafeStart_Mark(name.c_str())) + ")\r\n";
        HostBox_List("Korvex Libraries", text.c_str());
    }
    Library_FreeRecord(record);
}

/* jobs: the running commands in a display box. */
static void Builtin_Jobs(CommandRecord *record)
{
    std::string list = Running_List();
    if (list.empty())
        HostMessage("No commands are running.");
    else
        HostBox_List("Korvex Jobs", ("Number  Time  CPU  Library  Line\r\n" + list).c_str());
    Library_FreeRecord(record);
}

/* stop <number>: stops that command as its Cancel would. */
static void Builtin_Stop(CommandRecord *record)
{
    char *end = NULL;
    long number = record->argc == 2 ? strtol(record->argv[1], &end, 10) : 0;
    if (record->argc != 2 || end == record->argv[1] || *end != '\0' || number <= 0
        || number > INT_MAX)
        HostMessage("Syntax: stop <number>  (the number that jobs shows)");
    else if (!Running_Stop((int)number))
        HostMessage("There is no command %ld running.", number);
    else
        SetTimer(UtilsKorvexWnd(), RUNNING_TIMER, RUNNING_TIMER_MS, NULL);
    Library_FreeRecord(record);
}

static const struct {
    const char *name;
    void (*run)(CommandRecord *record);
} builtins[] = {
    { "load", Builtin_Load },
    { "unload", Builtin_Unload },
    { "libraries", Builtin_Libraries },
    { "libs", Builtin_Libraries },
    { "jobs", Builtin_Jobs },
    { "stop", Builtin_Stop },
};

/* A command faulted: the host window is told (it keeps the count and
 * shows the message), and the thread ends.  The record stays where it is:
 * whether the command had freed it is not known. */
static void WINAPI Command_Faulted(const UtilsGuardFault *fault, void *context)
{
    const CommandStart *start = (const CommandStart *)context;
    UtilsReportFault(fault, start->name, start->module);
    FreeLibraryAndExitThread(start->module, fault->code);
}

void ReportFault(LPARAM parameter)
{
    UtilsFaultReport *report = (UtilsFaultReport *)parameter;
    for (int i = 0; i < table.entryCount; i++)
        if (table.entries[i].module == report->library)
            table.entries[i].faults = SafeStart_Faulted(table.entries[i].fileName);
    HostMessage("%s", report->text);
    HeapFree(GetProcessHeap(), 0, report);
}

/* The command's thread: runs it under the fault frame, then drops the
 * thread's reference to the library without returning into code that may
 * be gone. */
static DWORD WINAPI Command_Thread(LPVOID parameter)
{
    CommandStart start = *(CommandStart *)parameter;
    HeapFree(GetProcessHeap(), 0, parameter);
    DWORD code = UtilsGuardRun(start.proc, start.record, Command_Faulted, &start);
    FreeLibraryAndExitThread(start.module, code);
    return code;
}

static const IMAGE_NT_HEADERS *Module_Headers(HMODULE module)
{
    const IMAGE_DOS_HEADER *dos = (const IMAGE_DOS_HEADER *)module;
    return (const IMAGE_NT_HEADERS *)((const BYTE *)module + dos->e_lfanew);
}

/* 1 when the address lies in a section of the module that holds code.
 * An export may name data (a table, a variable) or be forwarded to
 * another module; a thread started at either would run whatever bytes
 * happen to be there. */
static int Module_InCode(HMODULE module, const BYTE *address)
{
    const BYTE *base = (const BYTE *)module;
    const IMAGE_NT_HEADERS *nt = Module_Headers(module);
    const IMAGE_SECTION_HEADER *section = IMAGE_FIRST_SECTION(nt);
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; i++, section++) {
        DWORD code = IMAGE_SCN_CNT_CODE | IMAGE_SCN_MEM_EXECUTE;
        if ((section->Characteristics & code) != code)
            continue;
        const BYTE *start = base + section->VirtualAddress;
        DWORD size = section->Misc.VirtualSize ? section->Misc.VirtualSize : section->SizeOfRawData;
        if (address >= start && address < start + size)
            return 1;
    }
    return 0;
}

/* 1 when the address is the module's entry point: the one in its header,
 * or the DllMain that the run-time library's start-up code calls. */
static int Module_IsEntryPoint(HMODULE module, const BYTE *address)
{
    if (address == (const BYTE *)module + Module_Headers(module)->OptionalHeader.AddressOfEntryPoint)
        return 1;
    return address == (const BYTE *)(void *)GetProcAddress(module, "DllMain");
}

/* The command export of a library's module, or NULL.  Only code counts:
 * an export that names data or is forwarded elsewhere is no command, and
 * neither is the module's entry point, whatever it is exported as. */
static CommandProc Command_Find(HMODULE module, const char *name)
{
    const BYTE *address = (const BYTE *)(void *)GetProcAddress(module, name);
    if (address == NULL || !Module_InCode(module, address) || Module_IsEntryPoint(module, address))
        return NULL;
    return (CommandProc)(void *)address;
}

/* Starts the command on a thread of its own, which owns the record from
 * then on.  Returns 0 (after its message, with the record freed) when no
 * thread could be started. */
static int Command_Start(CommandProc proc, CommandRecord *record, const char *typed,
                         const char *library)
{
    CommandStart *start = (CommandStart *)HeapAlloc(GetProcessHeap(), 0, sizeof *start);
    HMODULE module = NULL;
    if (start != NULL && GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                                            (LPCSTR)(void *)proc, &module)) {
        start->proc = proc;
        start->record = record;
        start->module = module;
        lstrcpynA(start->name, record->argv[0], sizeof start->name);
        CharUpperA(start->name);
        char name[COMMAND_NAME_SIZE];
        lstrcpyA(name, start->name);        /* the thread frees start */
        DWORD id;
        HANDLE thread = CreateThread(NULL, 0, Command_Thread, start, 0, &id);
        if (thread != NULL) {
            Running_Add(thread, id, name, RUNNING_COMMAND, History_Masked(typed).c_str(), library);
            return 1;
        }
        FreeLibrary(module);
    }
    HostMessage("Korvex cannot start the command \"%s\".", record->argv[0]);
    HeapFree(GetProcessHeap(), 0, start);
    Library_FreeRecord(record);
    return 0;
}

/* The parameters of the program started for an unknown word: the tail,
 * except where the word was typed in quotes (a program path with blanks):
 * the tail begins at the first blank even inside the quotes, so the text
 * behind the closing quote is taken instead. */
static const char *Launch_Parameters(const char *typed, const CommandRecord *record)
{
    while (*typed == ' ')
        typed++;
    CmdlineSpan span = Cmdline_Span(typed, 0);
    if (span.quote == '\0' || span.end - span.begin != strlen(record->argv[0]) ||
        strncmp(typed + span.begin, record->argv[0], span.end - span.begin) != 0)
        return record->tail;
    const char *rest = typed + span.next;
    while (*rest == ' ')
        rest++;
    return rest;
}

/* 1 when the launcher would find a program of that name. */
static int Launch_ProgramExists(const char *program)
{
    char path[MAX_PATH];
    DWORD length = SearchPathA(NULL, program, ".exe", sizeof path, path, NULL);
    return length > 0 && length < sizeof path;
}

/* 1 when a table entry has the file name. */
static int Library_IsLoaded(const char *file)
{
    for (int i = 0; i < table.entryCount; i++)
        if (lstrcmpiA(table.entries[i].fileName, file) == 0)
            return 1;
    return 0;
}

/* 1 when the library file has a command export of that name.  It is
 * mapped without being started: its entry point never runs. */
static int Library_FileOffers(const char *path, const char *name)
{
    HMODULE module = LoadLibraryExA(path, NULL, DONT_RESOLVE_DLL_REFERENCES);
    if (module == NULL)
        return 0;
    int offers = Command_Find(module, name) != NULL;
    FreeLibrary(module);
    return offers;
}

/* The library that offers the command although it is not loaded: one of
 * the Extensions list, or else one beside the host (in the order of their
 * names).  Returns 0 when none does. */
static int Library_Offering(const char *name, char *library, size_t size)
{
    char list[EXTENSIONS_SIZE], entry[LIBRARY_NAME_SIZE];
    int fits;
    GetPrivateProfileStringA("Extensions", "Extensions", "", list, sizeof list, KORVEX_INI);
    for (const char *next = Extensions_Next(list, entry, sizeof entry, &fits); next != NULL;
         next = Extensions_Next(next, entry, sizeof entry, &fits)) {
        if (fits && !Library_IsLoaded(entry) && Library_FileOffers(entry, name)) {
            lstrcpynA(library, entry, (int)size);
            return 1;
        }
    }

    char pattern[MAX_PATH];
    DWORD length = GetModuleFileNameA(NULL, pattern, sizeof pattern);
    char *leaf = length > 0 && length < sizeof pattern ? strrchr(pattern, '\\') : NULL;
    if (leaf == NULL || (size_t)(leaf + 7 - pattern) > sizeof pattern)
        return 0;
    lstrcpyA(leaf + 1, "*.dll");
    std::vector<std::string> files;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA(pattern, &found);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            files.push_back(found.cFileName);
    } while (FindNextFileA(find, &found));
    FindClose(find);
    std::sort(files.begin(), files.end(),
              [](const std::string &a, const std::string &b) { return lstrcmpiA(a.c_str(), b.c_str()) < 0; });
    for (const std::string &file : files) {
        leaf[1] = '\0';
        std::string path = std::string(pattern) + file;
        if (!Library_IsLoaded(file.c_str()) && Library_FileOffers(path.c_str(), name)) {
            lstrcpynA(library, file.c_str(), (int)size);
            return 1;
        }
    }
    return 0;
}

int DispatchCommand(const char *typed)
{
    if (!table.ready)
        return 0;
    CommandRecord *record = (CommandRecord *)HeapAlloc(GetProcessHeap(), 0, sizeof *record);
    if (record == NULL) {
        HostMessage("Korvex has run out of memory while processing the command:\r\n%s", typed);
        return 0;
    }
    if (!ParseCommandLine(typed, record)) {
        Library_FreeRecord(record);
        return 0;
    }

    for (const auto &builtin : builtins) {
        if (lstrcmpiA(record->argv[0], builtin.name) == 0) {
            builtin.run(record);
            return 1;
        }
    }

    char name[KORV_LINE_SIZE];
    FormExportName(record->argv[0], name, sizeof name);
    if (Dispatch_IsCommandName(name)) {
        for (int i = 0; i < table.entryCount; i++) {
            CommandProc proc = Command_Find(table.entries[i].module, name);
            if (proc != NULL) {
                Command_Start(proc, record, typed, table.entries[i].fileName);
                return 0;
            }
        }
    }

    char offering[LIBRARY_NAME_SIZE];
    if (Dispatch_IsCommandName(name) && !Launch_ProgramExists(record->argv[0])
        && Library_Offering(name, offering, sizeof offering)) {
        HostMessage("%s is a command of %s, which is not loaded.  Type \"load %s\" to use it.",
                    record->argv[0], offering, offering);
        Library_FreeRecord(record);
        return 0;
    }
    char directory[MAX_PATH];
    Launch_Directory(record->argv[0], directory, sizeof directory);
    UtilsLaunchApp(record->argv[0], Launch_Parameters(typed, record), directory, 0, 0, 0);
    Library_FreeRecord(record);
    return 0;
}
