#include <gtest/gtest.h>
#include <windows.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "hostrun.h"
#include "korvtest.h"
#include "korvutil.h"

using namespace korvtest;

static std::string BinDir()
{
    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, sizeof path);
    *strrchr(path, '\\') = '\0';
    return path;
}

static std::string ProbePath()
{
    return BinDir() + "\\korvprobe.exe";
}

static std::string Upper(std::string text)
{
    CharUpperBuffA(&text[0], (DWORD)text.size());
    return text;
}

static std::string SystemText(DWORD error)
{
    char text[256] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, error,
                   MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text, sizeof text, NULL);
    std::string s = text;
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n'))
        s.pop_back();
    return s;
}

/* What a started probe reported; empty when none started in time. */
typedef std::map<std::string, std::string> Report;

/* Arms the probe: the next one started writes its report to a file of
 * its own and names the variables given. */
struct Probe {
    std::string out;

    explicit Probe(const char *variables = "")
    {
        static int count;
        out = FreshDir("probe-out") + "\\report" + std::to_string(++count) + ".txt";
        SetEnvironmentVariableA("KORV_PROBE_OUT", out.c_str());
        SetEnvironmentVariableA("KORV_PROBE_VARS", variables);
    }
    Report Wait(DWORD timeout = kTimeout)
    {
        Report report;
        std::string text;
        WaitUntil([&] {
            text = ReadFileText(out);
            return text.find("\ndone=") != std::string::npos;
        }, timeout);
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            size_t eq = line.find('=', 1);  /* "=C:=..." names begin with "=" */
            report[line.substr(0, eq)] = eq == std::string::npos ? "" : line.substr(eq + 1);
        }
        return report;
    }
};

/* Replaces korvutil's import of CreateProcessA for the life of the object:
 * the creation flags are recorded, and the program is then started with
 * the normal priority class, so that no test ever starts a real-time
 * process (and because Wine ignores the priority class given here). */
class CreationRecorder {
public:
    CreationRecorder() { real = Patch((void *)Record); flags = ~0u; }
    ~CreationRecorder()
    {
        if (real)
            Patch((void *)real);
    }
    static DWORD Flags() { return flags; }
    static bool Active() { return real != NULL; }

private:
    typedef BOOL(WINAPI *CreateProcessFn)(LPCSTR, LPSTR, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                                          BOOL, DWORD, LPVOID, LPCSTR, LPSTARTUPINFOA,
                                          LPPROCESS_INFORMATION);
    static CreateProcessFn real;
    static volatile DWORD flags;

    static BOOL WINAPI Record(LPCSTR app, LPSTR line, LPSECURITY_ATTRIBUTES pa, LPSECURITY_ATTRIBUTES ta,
                              BOOL inherit, DWORD creation, LPVOID env, LPCSTR dir,
                              LPSTARTUPINFOA startup, LPPROCESS_INFORMATION info)
    {
        flags = creation;
        creation &= ~(DWORD)(IDLE_PRIORITY_CLASS | HIGH_PRIORITY_CLASS | REALTIME_PRIORITY_CLASS |
                             CREATE_SEPARATE_WOW_VDM);
        return real(app, line, pa, ta, inherit, creation | NORMAL_PRIORITY_CLASS, env, dir, startup, info);
    }
    /* Swaps the import address of CreateProcessA in korvutil.dll; returns
     * the one it replaced. */
    static CreateProcessFn Patch(void *replacement)
    {
        BYTE *base = (BYTE *)GetModuleHandleA("korvutil.dll");
        IMAGE_NT_HEADERS *nt = (IMAGE_NT_HEADERS *)(base + ((IMAGE_DOS_HEADER *)base)->e_lfanew);
        IMAGE_DATA_DIRECTORY &imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        for (IMAGE_IMPORT_DESCRIPTOR *d = (IMAGE_IMPORT_DESCRIPTOR *)(base + imports.VirtualAddress);
             d->Name; d++) {
            if (lstrcmpiA((char *)base + d->Name, "kernel32.dll") != 0)
                continue;
            IMAGE_THUNK_DATA *name = (IMAGE_THUNK_DATA *)(base + d->OriginalFirstThunk);
            IMAGE_THUNK_DATA *address = (IMAGE_THUNK_DATA *)(base + d->FirstThunk);
            for (; name->u1.AddressOfData; name++, address++) {
                if (IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal) ||
                    strcmp((char *)((IMAGE_IMPORT_BY_NAME *)(base + name->u1.AddressOfData))->Name,
                           "CreateProcessA") != 0)
                    continue;
                DWORD old;
                VirtualProtect(&address->u1.Function, sizeof(void *), PAGE_READWRITE, &old);
                CreateProcessFn previous = (CreateProcessFn)address->u1.Function;
                address->u1.Function = (DWORD_PTR)replacement;
                VirtualProtect(&address->u1.Function, sizeof(void *), old, &old);
                return previous;
            }
        }
        ADD_FAILURE() << "korvutil.dll imports no CreateProcessA";
        return NULL;
    }
};
CreationRecorder::CreateProcessFn CreationRecorder::real;
volatile DWORD CreationRecorder::flags;

/* A copy of the probe at C:\korvtest\tools\tool.exe. */
static std::string ToolCopy()
{
    std::string tool = FreshDir("tools") + "\\tool.exe";
    CopyFileA(ProbePath().c_str(), tool.c_str(), FALSE);
    return tool;
}

TEST(LaunchApp, StartsProgramWithParametersInItsOwnDirectory)
{
    ToolCopy();
    Probe probe("=C:");
    EXPECT_NE(UtilsLaunchApp("c:\\korvtest\\tools\\tool.exe", "-x", NULL, 0, 0, 0), 0);
    Report r = probe.Wait();
    ASSERT_EQ(r.count("done"), 1u) << "the program did not start";
    EXPECT_EQ(r["cmdline"], "c:\\korvtest\\tools\\tool.exe -x");
    EXPECT_EQ(r["cwd"], "C:\\KORVTEST\\TOOLS");
    EXPECT_EQ(r["=C:"], "C:\\KORVTEST\\TOOLS") << "the drive's current directory";
}

TEST(LaunchApp, NoProgramStartsNothing)
{
    EXPECT_EQ(UtilsLaunchApp(NULL, "-x", NULL, 0, 0, 0), 0);
    EXPECT_EQ(UtilsLaunchApp("", "-x", NULL, 0, 0, 0), 0);
}

struct DirCase {
    const char *name;
    const char *program;    /* "probe": the probe by bare name, found beside the tests */
    const char *directory;
    const char *expected;   /* "windows": the Windows directory */
};

static void PrintTo(const DirCase &c, std::ostream *os) { *os << c.name; }

class LaunchDirectory : public testing::TestWithParam<DirCase> {};

TEST_P(LaunchDirectory, FollowsTheWorkingDirectoryRule)
{
    const DirCase &c = GetParam();
    ToolCopy();
    std::string work = FreshDir("work");
    WriteFileText(work + "\\file.txt", "x");
    Probe probe;
    std::string program = strcmp(c.program, "probe") == 0 ? "korvprobe" : c.program;
    ASSERT_NE(UtilsLaunchApp(program.c_str(), NULL, c.directory, 0, 0, 0), 0);
    Report r = probe.Wait();
    ASSERT_EQ(r.count("done"), 1u);
    EXPECT_EQ(r["cmdline"], program) << "no blank without parameters";
    std::string expected = strcmp(c.expected, "windows") == 0 ? Upper(WindowsDir()) : c.expected;
    EXPECT_EQ(r["cwd"], expected);
}

INSTANTIATE_TEST_SUITE_P(Table, LaunchDirectory, testing::Values(
    DirCase{ "GivenDirectory", "c:\\korvtest\\tools\\tool.exe", "c:\\korvtest\\work", "C:\\KORVTEST\\WORK" },
    DirCase{ "MissingDirectoryTakesProgramsOwn", "c:\\korvtest\\tools\\tool.exe", "c:\\korvtest\\nowhere",
             "C:\\KORVTEST\\TOOLS" },
    DirCase{ "AFileIsNoDirectory", "c:\\korvtest\\tools\\tool.exe", "c:\\korvtest\\work\\file.txt",
             "C:\\KORVTEST\\TOOLS" },
    DirCase{ "EmptyDirectory", "c:\\korvtest\\tools\\tool.exe", "", "C:\\KORVTEST\\TOOLS" },
    DirCase{ "BareNameAndMissingDirectoryTakeWindows", "probe", "c:\\korvtest\\nowhere", "windows" },
    DirCase{ "BareNameAndNoDirectoryTakeWindows", "probe", nullptr, "windows" }),
    [](const testing::TestParamInfo<DirCase> &info) { return std::string(info.param.name); });

struct ModeCase {
    int showMode, priority, separate;
    int show;               /* what the program's start-up information says */
    DWORD creationFlags;
};

class LaunchModes : public testing::TestWithParam<ModeCase> {};

TEST_P(LaunchModes, SetShowStateAndCreationFlags)
{
    const ModeCase &c = GetParam();
    CreationRecorder recorder;
    ASSERT_TRUE(CreationRecorder::Active()) << "never start a real-time program for real";
    Probe probe;
    ASSERT_NE(UtilsLaunchApp(ProbePath().c_str(), NULL, NULL, c.showMode, c.priority, c.separate), 0);
    Report r = probe.Wait();
    ASSERT_EQ(r.count("done"), 1u);
    EXPECT_EQ(r["show"], std::to_string(c.show));
    EXPECT_EQ(CreationRecorder::Flags(), c.creationFlags);
}

INSTANTIATE_TEST_SUITE_P(Table, LaunchModes, testing::Values(
    ModeCase{ 0, 0, 0, SW_SHOWNORMAL, NORMAL_PRIORITY_CLASS },
    ModeCase{ 1, 1, 0, SW_SHOWMINIMIZED, IDLE_PRIORITY_CLASS },
    ModeCase{ 2, 2, 0, SW_SHOWMAXIMIZED, HIGH_PRIORITY_CLASS },
    ModeCase{ 3, 3, 0, SW_HIDE, REALTIME_PRIORITY_CLASS },
    ModeCase{ 9, -1, 1, SW_SHOWNORMAL, NORMAL_PRIORITY_CLASS | CREATE_SEPARATE_WOW_VDM }));

/* Waits for the launcher's message box, reads it and presses OK. */
static std::string TakeMessage()
{
    HWND box = WaitForMsgBox(0);
    if (box == NULL)
        return "(no message)";
    MsgBoxInfo info = ReadMsgBox(box);
    EXPECT_EQ(info.caption, "Korvex");
    EXPECT_EQ(info.buttons, std::vector<std::string>({ "OK" }));
    PressButton(box, "OK");
    WaitGone(box);
    return info.text;
}

TEST(LaunchApp, MissingProgramShowsTheSystemsText)
{
    WriteSettings("");
    const char *names[] = { "C:\\korvtest\\nothing\\missing.exe", "korvnosuchprogram" };
    for (const char *name : names) {
        EXPECT_NE(UtilsLaunchApp(name, "-x", NULL, 0, 0, 0), 0) << "the launch itself starts";
        EXPECT_EQ(TakeMessage(),
                  std::string("Error launching ") + name + ":\r\n" + SystemText(ERROR_FILE_NOT_FOUND));
    }
}

/* A program in a folder whose name has a blank, and a decoy where the
 * text before the blank leads: C:\korvtest\blank\My.exe beside the folder
 * C:\korvtest\blank\My Tools.  Both are copies of the probe, which names
 * its own path in its report. */
struct BlankPath {
    std::string real, decoy;
    BlankPath()
    {
        std::string dir = FreshDir("blank");
        CreateDirectoryA((dir + "\\My Tools").c_str(), NULL);
        real = dir + "\\My Tools\\real.exe";
        decoy = dir + "\\My.exe";
        EXPECT_TRUE(CopyFileA(ProbePath().c_str(), real.c_str(), FALSE));
        EXPECT_TRUE(CopyFileA(ProbePath().c_str(), decoy.c_str(), FALSE));
    }
};

/* The report of the program that the call started: the named one, never
 * the decoy. */
static void ExpectRealStarted(const BlankPath &path, Report r, const std::string &how)
{
    ASSERT_EQ(r.count("done"), 1u) << how << ": nothing started";
    EXPECT_EQ(Upper(r["module"]), Upper(path.real)) << how;
    EXPECT_NE(Upper(r["module"]), Upper(path.decoy)) << how << ": the decoy ran";
    /* The quoted program, then its parameters (start leads them with a
     * blank of its own). */
    std::string quoted = "\"" + path.real + "\" ", cmdline = r["cmdline"];
    EXPECT_EQ(cmdline.substr(0, quoted.size()), quoted) << how;
    EXPECT_EQ(cmdline.substr(cmdline.find_first_not_of(' ', quoted.size())), "-x") << how;
}

TEST(LaunchApp, AProgramPathWithABlankStartsThatProgramNeverTheOneBeforeTheBlank)
{
    BlankPath path;
    Probe app;
    ASSERT_NE(UtilsLaunchApp(path.real.c_str(), "-x", NULL, 0, 0, 0), 0);
    ExpectRealStarted(path, app.Wait(), "UtilsLaunchApp");

    /* Through the shell's "open", whose command line is the shell's own. */
    Probe shell;
    UtilsLaunch(NULL, path.real.c_str(), "-x", NULL, 0, 0, 0);
    Report r = shell.Wait();
    ASSERT_EQ(r.count("done"), 1u) << "UtilsLaunch: nothing started";
    EXPECT_EQ(Upper(r["module"]), Upper(path.real)) << "UtilsLaunch";
}

/* What a user types: the program as an unknown command word and through
 * start, each in quotes, in the real host with the real basic library. */
TEST(LaunchFromTheHost, AQuotedProgramPathWithABlankStartsThatProgramWithItsParameters)
{
    BlankPath path;
    Probe probe; /* armed before the host starts: it inherits the variables */
    HostRun host("korvapi.dll");
    ASSERT_TRUE(host.Start(""));
    for (std::string typed : { "\"" + path.real + "\" -x", "start \"" + path.real + "\" -x" }) {
        DeleteFileA(probe.out.c_str());
        host.Enter(typed);
        ExpectRealStarted(path, probe.Wait(), typed);
    }
}

struct LengthCase {
    const char *name;
    size_t program, parameters, directory;  /* lengths; 0: none */
    const char *refused;                    /* null: it starts */
};

static void PrintTo(const LengthCase &c, std::ostream *os) { *os << c.name; }

class LaunchLengths : public testing::TestWithParam<LengthCase> {};

/* The fields hold 255 characters: longer texts are refused whole, since a
 * cut name or parameter list would start something else. */
TEST_P(LaunchLengths, LongerThanAFieldIsRefused)
{
    const LengthCase &c = GetParam();
    WriteSettings("");
    ToolCopy();
    std::string program = "c:\\korvtest\\tools\\tool.exe";
    if (c.program)
        program = "c:\\korvtest\\tools\\" + std::string(c.program - 30, 't') + "\\..\\tool.exe";
    std::string parameters(c.parameters, 'p'), directory = "c:\\korvtest\\tools";
    if (c.directory)
        directory = "c:\\korvtest\\tools" + std::string(c.directory - 17, '\\');
    ASSERT_EQ(program.size(), c.program ? c.program : 26);

    for (int viaShell = 0; viaShell < 2; viaShell++) {
        Probe probe;
        /* A refusal is shown on the calling thread, so the call runs on one
         * of its own while this one answers the message. */
        Thread call = StartThread([&] {
            if (viaShell) {
                UtilsLaunch(NULL, program.c_str(), parameters.c_str(), directory.c_str(), 0, 0, 0);
                return 1;
            }
            return UtilsLaunchApp(program.c_str(), parameters.c_str(), directory.c_str(), 0, 0, 0);
        });
        if (c.refused) {
            std::string text = TakeMessage();
            EXPECT_EQ(text.substr(0, text.find('\r')),
                      std::string("Error launching: ") + c.refused + " longer than 255 characters.");
        }
        DWORD started = 0;
        ASSERT_TRUE(Join(call, &started));
        if (c.refused) {
            EXPECT_EQ(started, (DWORD)viaShell) << "UtilsLaunchApp reports the refusal";
        } else {
            EXPECT_EQ(started, 1u);
            Report r = probe.Wait();
            ASSERT_EQ(r.count("done"), 1u) << "via shell " << viaShell;
            std::string cmdline = r["cmdline"];
            EXPECT_EQ(cmdline.substr(cmdline.size() - c.parameters), parameters);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LaunchLengths, testing::Values(
    LengthCase{ "ParametersOf255Start", 0, 255, 0, nullptr },
    LengthCase{ "ParametersOf256", 0, 256, 0, "the parameters are" },
    LengthCase{ "ProgramOf256", 256, 1, 0, "the program name is" },
    LengthCase{ "DirectoryOf256", 0, 1, 256, "the working directory is" }),
    [](const testing::TestParamInfo<LengthCase> &info) { return std::string(info.param.name); });

/* Values written to the registry for one test and removed after it. */
class RegistryValues {
public:
    ~RegistryValues()
    {
        for (auto &r : restore) {
            HKEY key;
            RegCreateKeyExA(r.root, r.path.c_str(), 0, NULL, 0, KEY_SET_VALUE, NULL, &key, NULL);
            if (r.existed)
                RegSetValueExA(key, r.name.c_str(), 0, r.type, (const BYTE *)r.data.data(),
                               (DWORD)r.data.size());
            else
                RegDeleteValueA(key, r.name.c_str());
            RegCloseKey(key);
        }
    }
    void Set(HKEY root, const char *path, const char *name, DWORD type, const std::string &text)
    {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExA(root, path, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL), 0);
        Saved saved = { root, path, name, false, 0, std::string() };
        char old[8192];
        DWORD size = sizeof old;
        if (RegQueryValueExA(key, name, NULL, &saved.type, (BYTE *)old, &size) == 0) {
            saved.existed = true;
            saved.data.assign(old, size);
        }
        restore.insert(restore.begin(), saved);
        RegSetValueExA(key, name, 0, type, (const BYTE *)text.c_str(), (DWORD)text.size() + 1);
        RegCloseKey(key);
    }

private:
    struct Saved {
        HKEY root;
        std::string path, name;
        bool existed;
        DWORD type;
        std::string data;
    };
    std::vector<Saved> restore;
};

static const char kSystemEnv[] = "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

static std::string RegistryText(HKEY root, const char *path, const char *name)
{
    char text[4096] = "";
    DWORD size = sizeof text - 1;
    HKEY key;
    if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) == 0) {
        RegQueryValueExA(key, name, NULL, NULL, (BYTE *)text, &size);
        RegCloseKey(key);
    }
    return text;
}

static std::string Expand(const std::string &text)
{
    char out[4096];
    ExpandEnvironmentStringsA(text.c_str(), out, sizeof out);
    return out;
}

/* Variables set in the registry after this program started reach the
 * next program launched, with the system and user values joined. */
TEST(LaunchEnvironment, RegistryChangesReachTheNextProgram)
{
    RegistryValues registry;
    SetEnvironmentVariableA("KORV_BASE", "C:\\base");
    registry.Set(HKEY_CURRENT_USER, "Environment", "KORV_LATE", REG_SZ, "added late");
    registry.Set(HKEY_CURRENT_USER, "Environment", "KORV_EXPANDS", REG_EXPAND_SZ, "%KORV_BASE%\\user");
    registry.Set(HKEY_CURRENT_USER, "Environment", "KORV_PLAIN", REG_SZ, "%KORV_BASE%\\kept");
    registry.Set(HKEY_LOCAL_MACHINE, kSystemEnv, "KORV_SYSONLY", REG_EXPAND_SZ, "%KORV_BASE%\\sys");
    registry.Set(HKEY_LOCAL_MACHINE, kSystemEnv, "KORV_BOTH", REG_SZ, "sys");
    registry.Set(HKEY_CURRENT_USER, "Environment", "KORV_BOTH", REG_SZ, "%KORV_BASE%");
    registry.Set(HKEY_LOCAL_MACHINE, kSystemEnv, "KORV_SAME", REG_SZ, "same");
    registry.Set(HKEY_CURRENT_USER, "Environment", "KORV_SAME", REG_SZ, "same");
    registry.Set(HKEY_CURRENT_USER, "Environment", "PATH", REG_SZ, "C:\\korvtest\\userbin");
    std::string systemPath = RegistryText(HKEY_LOCAL_MACHINE, kSystemEnv, "PATH");
    ASSERT_NE(systemPath, "") << "the prefix has a system path";

    Probe probe("KORV_LATE,KORV_EXPANDS,KORV_PLAIN,KORV_SYSONLY,KORV_BOTH,KORV_SAME,PATH");
    ASSERT_NE(UtilsLaunchApp(ProbePath().c_str(), NULL, NULL, 0, 0, 0), 0);
    Report r = probe.Wait();
    ASSERT_EQ(r.count("done"), 1u);
    EXPECT_EQ(r["KORV_LATE"], "added late");
    EXPECT_EQ(r["KORV_EXPANDS"], "C:\\base\\user");
    EXPECT_EQ(r["KORV_PLAIN"], "%KORV_BASE%\\kept") << "a plain string is not expanded";
    EXPECT_EQ(r["KORV_SYSONLY"], "C:\\base\\sys");
    EXPECT_EQ(r["KORV_BOTH"], "sys;C:\\base") << "system;user, expanded as a whole";
    EXPECT_EQ(r["KORV_SAME"], "same") << "the same text is not doubled";
    EXPECT_EQ(r["PATH"], Expand(systemPath) + ";C:\\korvtest\\userbin");
}

/* A file type that the shell opens with the probe. */
static void RegisterDocumentType(RegistryValues &registry)
{
    registry.Set(HKEY_CLASSES_ROOT, ".korvdoc", "", REG_SZ, "KorvTestDocument");
    registry.Set(HKEY_CLASSES_ROOT, "KorvTestDocument\\shell\\open\\command", "",
                 REG_SZ, ProbePath() + " opened \"%1\"");
}

TEST(Launch, OpensADocumentThatTheLauncherAloneCannotStart)
{
    WriteSettings("");
    RegistryValues registry;
    RegisterDocumentType(registry);
    std::string doc = FreshDir("docs") + "\\report.korvdoc";
    WriteFileText(doc, "text");

    Probe probe;
    UtilsLaunch(NULL, doc.c_str(), NULL, NULL, 0, 0, 0);
    Report r = probe.Wait();
    ASSERT_EQ(r.count("done"), 1u) << "the shell did not open the document";
    EXPECT_NE(r["cmdline"].find("opened"), std::string::npos) << r["cmdline"];
    EXPECT_NE(Upper(r["cmdline"]).find(Upper(doc)), std::string::npos) << r["cmdline"];

    EXPECT_NE(UtilsLaunchApp(doc.c_str(), NULL, NULL, 0, 0, 0), 0);
    std::string text = TakeMessage();
    EXPECT_EQ(text.rfind("Error launching " + doc + ":\r\n", 0), 0u) << text;
}

TEST(Launch, ExpandsReferencesInAllThreeTexts)
{
    SetEnvironmentVariableA("KORV_BIN", BinDir().c_str());
    SetEnvironmentVariableA("KORV_NOEDITOR", NULL);
    std::string work = FreshDir("work");
    SetEnvironmentVariableA("KORV_WORK", work.c_str());
    struct { std::string program; } cases[] = {
        { "%KORV_BIN%\\korvprobe.exe" },
        { "%KORV_NOEDITOR|" + ProbePath() + "%" },
    };
    for (auto &c : cases) {
        Probe probe;
        UtilsLaunch(NULL, c.program.c_str(), "100%% %KORV_UNSET|dflt% %KORV_UNSET%end", "%KORV_WORK%",
                    0, 0, 0);
        Report r = probe.Wait();
        ASSERT_EQ(r.count("done"), 1u) << c.program;
        std::string cmdline = r["cmdline"];
        EXPECT_NE(Upper(cmdline).find(Upper(ProbePath())), std::string::npos) << cmdline;
        EXPECT_EQ(cmdline.substr(cmdline.size() - 13), "100% dflt end") << cmdline;
        EXPECT_EQ(Upper(r["cwd"]), Upper(work));
    }
}

/* A priority class is beyond the shell: the launcher itself starts the
 * program, with the command line as given. */
TEST(Launch, PriorityGoesStraightToTheLauncher)
{
    CreationRecorder recorder;
    Probe probe;
    SetEnvironmentVariableA("KORV_BIN", BinDir().c_str());
    UtilsLaunch(NULL, "%KORV_BIN%\\korvprobe.exe", "-y", NULL, 1, 1, 0);
    Report r = probe.Wait();
    ASSERT_EQ(r.count("done"), 1u);
    EXPECT_EQ(r["cmdline"], ProbePath() + " -y");
    EXPECT_EQ(CreationRecorder::Flags(), (DWORD)IDLE_PRIORITY_CLASS);
    EXPECT_EQ(r["show"], std::to_string(SW_SHOWMINIMIZED));
    EXPECT_EQ(r["cwd"], Upper(BinDir()));
}
