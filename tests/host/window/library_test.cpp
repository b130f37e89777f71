#include <gtest/gtest.h>
#include "hostrun.h"

using namespace korvtest;

static const char *kCannotLoad =
    "Cannot load the command library \"%s\" needed by Korvex.  Check that you have this file "
    "either in the same directory as Korvex or in your Windows directory.";

static std::string CannotLoad(const std::string &name)
{
    char text[512];
    _snprintf(text, sizeof text, kCannotLoad, name.c_str());
    text[sizeof text - 1] = '\0';
    return text;
}

/* Positions of the lines in the event log, in order; -1 for a missing one. */
static std::vector<long> Positions(const std::string &log, const std::vector<std::string> &lines)
{
    std::vector<long> found;
    for (const auto &line : lines) {
        size_t at = log.find(line);
        found.push_back(at == std::string::npos ? -1 : (long)at);
    }
    return found;
}

TEST(HostStart, SecondStartShowsTheFirstAndEnds)
{
    HostRun host;
    ASSERT_TRUE(host.Start(""));
    EXPECT_FALSE(host.Visible()) << "the window starts hidden";
    EXPECT_EQ(host.StartAgain(), 0u);
    EXPECT_TRUE(WaitUntil([&] { return host.Visible(); }));
    EXPECT_TRUE(host.Running());
    int windows = 0;
    for (HWND w = NULL; (w = FindWindowExA(NULL, w, "KorvexMainClass", NULL)) != NULL;)
        windows++;
    EXPECT_EQ(windows, 1);
}

TEST(HostStart, MissingBasicLibraryEndsTheHost)
{
    HostRun host;
    DeleteFileA((host.dir + "\\korvapi.dll").c_str());
    host.Start("");
    MsgBoxInfo info = host.AnswerMessage();
    EXPECT_EQ(info.text, CannotLoad("korvapi.dll"));
    EXPECT_TRUE(WaitUntil([&] { return !host.Running(); }));
    DWORD code = ~0u;
    GetExitCodeProcess(host.process.hProcess, &code);
    EXPECT_EQ(code, 0u);
}

/* The host ends when its window is closed and when the user's logon
 * session ends; both remove the hook and free every library, the basic
 * library first. */
TEST(HostStart, EndingFreesEveryLibraryBasicFirst)
{
    const struct { const char *way; UINT msg; } endings[] = {
        { "close", WM_CLOSE },
        { "end of session", WM_ENDSESSION },
    };
    for (const auto &ending : endings) {
        HostRun host;
        ASSERT_TRUE(host.Start("[Extensions]\nExtensions=korvcalc.dll, korvgrep.dll\n"));
        DeleteFileA((host.dir + "\\events.log").c_str());
        PostMessageA(host.window, ending.msg, TRUE, 0);
        ASSERT_EQ(WaitForSingleObject(host.process.hProcess, kTimeout), WAIT_OBJECT_0) << ending.way;
        DWORD code = ~0u;
        GetExitCodeProcess(host.process.hProcess, &code);
        EXPECT_EQ(code, 0u) << ending.way;
        std::vector<long> at = Positions(host.Log(), { "korvapi.dll freed", "korvcalc.dll freed",
                                                       "korvgrep.dll freed" });
        EXPECT_GE(at[0], 0) << ending.way;
        EXPECT_GT(at[1], at[0]) << ending.way;
        EXPECT_GT(at[2], at[1]) << ending.way;
    }
}

struct ExtensionsCase {
    const char *name;
    std::string value;
    std::vector<std::string> messages;      /* at start-up, in order */
    std::vector<std::string> loaded;        /* found by unload, in this order */
};

static void PrintTo(const ExtensionsCase &c, std::ostream *os) { *os << c.name; }

class HostExtensions : public testing::TestWithParam<ExtensionsCase> {};

TEST_P(HostExtensions, StartUpLoadsTheNamedLibraries)
{
    const ExtensionsCase &c = GetParam();
    HostRun host;
    ASSERT_TRUE(host.Start(std::string("[Extensions]\nExtensions=") + c.value + "\n"));
    for (const auto &expected : c.messages)
        EXPECT_EQ(host.AnswerMessage().text, expected);
    EXPECT_EQ(WaitForMsgBox(0, 0), nullptr) << "no further message";

    for (const auto &name : c.loaded) {
        host.Enter("unload " + name);
        EXPECT_EQ(host.AnswerMessage().text, "Library " + name + " unloaded.");
    }
    host.Enter("libs");
    EXPECT_EQ(host.AnswerMessage().text, "There are no additional Korvex libraries loaded.");
}

static std::string Repeat(const std::string &name, int times)
{
    std::string list;
    for (int i = 0; i < times; i++)
        list += (i ? ", " : "") + name;
    return list;
}

INSTANTIATE_TEST_SUITE_P(Table, HostExtensions, testing::Values(
    ExtensionsCase{ "CommaAndBlank", "korvcalc.dll, korvgrep.dll", {},
                    { "korvcalc.dll", "korvgrep.dll" } },
    ExtensionsCase{ "CommasOnlyBetween", ",,korvgrep.dll,,, korvcalc.dll ,", {},
                    { "korvgrep.dll", "korvcalc.dll" } },
    ExtensionsCase{ "BlankIsPartOfTheName", "korvcalc.dll korvgrep.dll",
                    { CannotLoad("korvcalc.dll korvgrep.dll") }, {} },
    ExtensionsCase{ "MissingOneIsSkipped", "nosuch.dll, korvgrep.dll",
                    { CannotLoad("nosuch.dll") }, { "korvgrep.dll" } },
    ExtensionsCase{ "FifteenFit", Repeat("korvcalc.dll", 15), {},
                    std::vector<std::string>(15, "korvcalc.dll") },
    ExtensionsCase{ "SixteenGiveTheWarning", Repeat("korvcalc.dll", 15) + ", korvgrep.dll",
                    { "Warning: Korvex has tried to load more than the limit of 16 extension "
                      "libraries.  You need to reduce the number of libraries specified in "
                      "Korvex.Ini." },
                    std::vector<std::string>(15, "korvcalc.dll") }),
    [](const testing::TestParamInfo<ExtensionsCase> &info) { return std::string(info.param.name); });

TEST(HostBuiltins, LibsWithoutExtensionsSaysSoAndKeepsTheWindowWithTheFocusInTheBox)
{
    HostRun host;
    ASSERT_TRUE(host.Start(""));
    host.Enter("libs");
    HWND box = WaitForMsgBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(host.Visible()) << "a built-in command runs while the window stays up";
    EXPECT_EQ(host.AnswerMessage().text, "There are no additional Korvex libraries loaded.");
    HWND edit = FindWindowExA(host.Combo(), NULL, "Edit", NULL);
    EXPECT_TRUE(WaitUntil([&] { return FocusOf(host.window) == edit; }))
        << "the next line goes into the command box";
    EXPECT_TRUE(host.Visible());
}

TEST(HostBuiltins, LoadTwiceListsTwiceAndUnloadTakesTheFirst)
{
    HostRun host;
    ASSERT_TRUE(host.Start(""));
    for (const char *name : { "korvcalc.dll", "korvgrep.dll", "KORVCALC.DLL" }) {
        host.Enter(std::string("load ") + name);
        EXPECT_EQ(host.AnswerMessage().text, std::string("Library ") + name + " loaded.");
    }

    host.Enter("libs");
    HWND box = WaitForWindow(nullptr, "Korvex Libraries");
    ASSERT_NE(box, nullptr) << "the list of libraries opens in a display box";
    EXPECT_EQ(DisplayBoxText(box), "Libraries loaded:\r\nkorvcalc.dll\r\nkorvgrep.dll\r\nKORVCALC.DLL\r\n");
    Screenshot("host_libraries", box);
    PressButton(box, "OK");
    ASSERT_TRUE(WaitGone(box));

    /* The middle entry goes; the others keep their order.  Unload matches
     * the whole name without regard to case. */
    host.Enter("unload KORVGREP.DLL");
    EXPECT_EQ(host.AnswerMessage().text, "Library KORVGREP.DLL unloaded.");
    EXPECT_NE(host.Log().find("korvgrep.dll freed"), std::string::npos);
    host.Enter("unload korvcalc");
    host.Enter("unload korvcalc.dll");
    EXPECT_EQ(host.AnswerMessage().text, "Library korvcalc.dll unloaded.") << "korvcalc is not korvcalc.dll";
    EXPECT_EQ(host.Log().find("korvcalc.dll freed"), std::string::npos) << "one entry still holds it";

    host.Enter("libs");
    box = WaitForWindow(nullptr, "Korvex Libraries");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(DisplayBoxText(box), "Libraries loaded:\r\nKORVCALC.DLL\r\n");
    PressButton(box, "OK");
    ASSERT_TRUE(WaitGone(box));
}

struct BuiltinCase {
    const char *name;
    std::string settings;
    std::vector<std::string> lines;
    std::string message;                /* the last line's; empty: none at all */
};

static void PrintTo(const BuiltinCase &c, std::ostream *os) { *os << c.name; }

class HostBuiltinMessages : public testing::TestWithParam<BuiltinCase> {};

TEST_P(HostBuiltinMessages, LastLineShows)
{
    const BuiltinCase &c = GetParam();
    HostRun host;
    ASSERT_TRUE(host.Start(c.settings));
    for (const auto &line : c.lines)
        host.Enter(line);
    if (c.message.empty()) {
        /* A command that comes after it has run: the built-in is over. */
        host.Enter("dir after");
        ASSERT_TRUE(host.WaitLog("Dir 2 [after]"));
        EXPECT_EQ(WaitForMsgBox(0, 0), nullptr);
    } else {
        EXPECT_EQ(host.AnswerMessage().text, c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HostBuiltinMessages, testing::Values(
    BuiltinCase{ "LoadWithoutName", "", { "load" }, "Syntax: load <library>" },
    BuiltinCase{ "UnloadWithoutName", "", { "unload" }, "Syntax: unload <library>" },
    BuiltinCase{ "UnloadTheBasicLibraryDoesNothing", "", { "unload korvapi.dll" }, "" },
    BuiltinCase{ "UnloadUnknownDoesNothing", "", { "unload korvcalc.dll" }, "" },
    BuiltinCase{ "LoadMissing", "", { "load nosuch.dll" }, CannotLoad("nosuch.dll") },
    BuiltinCase{ "LoadTooLongAName", "", { "load " + std::string(300, 'k') + ".dll" },
                 CannotLoad(std::string(300, 'k') + ".dll").substr(0, 255) },
    BuiltinCase{ "LoadIntoAFullTable", "[Extensions]\nExtensions=" + Repeat("korvcalc.dll", 15) + "\n",
                 { "load korvgrep.dll" },
                 "You already have the maximum of 16 libraries loaded.  You will have to remove one "
                 "or more libraries before you can add any more." },
    BuiltinCase{ "AbbreviationExpandsToBuiltin", "[Abbreviations]\nll=libraries\n", { "ll" },
                 "There are no additional Korvex libraries loaded." },
    BuiltinCase{ "BuiltinNamesIgnoreCase", "", { "LiBs" },
                 "There are no additional Korvex libraries loaded." }),
    [](const testing::TestParamInfo<BuiltinCase> &info) { return std::string(info.param.name); });

TEST(HostDispatch, CommandWordReachesTheExportWhateverItsCase)
{
    HostRun host;
    ASSERT_TRUE(host.Start(""));
    for (const char *line : { "DIR upper", "dir lower", "dIR mixed" })
        host.Enter(line);
    EXPECT_TRUE(host.WaitLog("Dir 2 [upper]"));
    EXPECT_TRUE(host.WaitLog("Dir 2 [lower]"));
    EXPECT_TRUE(host.WaitLog("Dir 2 [mixed]"));
    EXPECT_FALSE(host.Visible()) << "the window hides once the command is dispatched";
}

TEST(HostDispatch, EntryPointAndDialogProcedureAreNeverStarted)
{
    HostRun host;
    ASSERT_TRUE(host.Start(""));
    for (const char *line : { "dllmain", "DllMain", "aboutproc", "AboutProc" })
        host.Enter(line);
    host.Enter("dir after");
    ASSERT_TRUE(host.WaitLog("Dir 2 [after]"));
    EXPECT_TRUE(host.Running());
    EXPECT_EQ(host.Log().find("started as a command"), std::string::npos) << host.Log();
}

/* A library may export data, or forward an export to another module,
 * under a name that looks like a command: such a word is no command and
 * goes to the launcher like any unknown word. */
TEST(HostDispatch, DataAndForwardedExportsAreNeverStarted)
{
    HostRun host;
    ASSERT_TRUE(host.Start(""));
    host.Enter("load hostfault.dll");
    EXPECT_EQ(host.AnswerMessage().text, "Library hostfault.dll loaded.");
    for (std::string word : { "table", "Counter", "STRLEN" }) {
        host.Enter(word);
        std::string text = host.AnswerMessage().text;
        EXPECT_EQ(text.substr(0, text.find('\r')), "Error launching " + word + ":") << text;
        ASSERT_TRUE(host.Running()) << word;
    }
    host.Enter("dir after");
    EXPECT_TRUE(host.WaitLog("Dir 2 [after]"));
}

TEST(HostDispatch, UnknownWordIsLaunchedInTheDirectoryOfItsPath)
{
    HostRun host;
    std::string other = FreshDir("host_launch_elsewhere");
    ASSERT_TRUE(host.Start("", other));
    host.Enter(host.dir + "\\cwdprobe.exe one  two");
    ASSERT_TRUE(host.WaitLog("cwdprobe.exe cwd")) << "the launcher started the program";
    /* Paths compare without regard to case. */
    std::string log = host.Log(), upper = log, expected = "cwd [" + host.dir + "]";
    CharUpperA(&upper[0]);
    CharUpperA(&expected[0]);
    EXPECT_NE(upper.find(expected), std::string::npos) << log;
    EXPECT_NE(log.find("args [one  two]"), std::string::npos) << log;
}

/* A word that no loaded library knows and no program answers to, but a
 * library beside the host offers: the message says which to load, and
 * nothing of that library runs. */
TEST(HostDispatch, UnknownWordNamesTheLibraryBesideTheHostThatHasIt)
{
    HostRun host;
    ASSERT_TRUE(host.Start(""));
    host.Enter("nullwrite");
    EXPECT_EQ(host.AnswerMessage().text, "nullwrite is a command of hostfault.dll, which is not "
                                         "loaded.  Type \"load hostfault.dll\" to use it.");
    EXPECT_EQ(host.Log().find("hostfault.dll"), std::string::npos) << "its entry point never ran";
    host.Enter("load hostfault.dll");
    EXPECT_EQ(host.AnswerMessage().text, "Library hostfault.dll loaded.");
    host.Enter("nosuchword");
    EXPECT_EQ(host.AnswerMessage().text.substr(0, 26), "Error launching nosuchword") << "as before";
}

TEST(HostDispatch, UnloadWhileACommandRunsKeepsItsCodeUntilItReturns)
{
    HANDLE hold = CreateEventA(NULL, TRUE, FALSE, "KorvexHostTestHold");
    HostRun host;
    ASSERT_TRUE(host.Start("[Extensions]\nExtensions=korvcalc.dll\n"));
    host.Enter("hold");
    ASSERT_TRUE(host.WaitLog("korvcalc.dll Hold started"));
    host.Enter("unload korvcalc.dll");
    EXPECT_EQ(host.AnswerMessage().text, "Library korvcalc.dll unloaded.");
    EXPECT_EQ(host.Log().find("korvcalc.dll freed"), std::string::npos)
        << "the running command still holds its library";

    SetEvent(hold);
    ASSERT_TRUE(host.WaitLog("korvcalc.dll freed"));
    std::vector<long> at = Positions(host.Log(), { "Hold done", "korvcalc.dll freed" });
    EXPECT_GT(at[1], at[0]);
    host.Enter("dir alive");
    EXPECT_TRUE(host.WaitLog("Dir 2 [alive]"));
    EXPECT_TRUE(host.Running());
    CloseHandle(hold);
}
