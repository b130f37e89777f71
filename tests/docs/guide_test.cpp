/*
 * The guide and the program cannot disagree: every command of every
 * library is started with -? as the host starts it, its usage text is read
 * from the message box it shows, and the guide must hold that text in a
 * block of its own:
 *
 *     > dir -?
 *     | directory/dir [-d -h -q -s] <file name> - list a directory.
 *
 * With KORV_GUIDE_REFRESH set, the test first rewrites every such block of
 * docs/KORVEX.TXT from what the libraries showed.  The same test files
 * cover help, which shows the guide when no help file is beside the
 * library.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <psapi.h>
#include <stdlib.h>
#include <string.h>
#include <map>
#include <string>
#include <vector>
#include "korvtest.h"

using namespace korvtest;

struct Export {
    const char *library;
    const char *name;
    int ordinal;
    int byOrdinalOnly;
};

static const Export kExports[] = {
#include "export_table.h"
};

/* Exports of the command libraries that are not commands. */
static bool IsCommand(const Export &e)
{
    static const char *const notCommands[] = { "DllMain", "AboutProc", "PrintAbortProc", "PrintAbortDlgProc" };
    if (strncmp(e.library, "korv", 4) != 0 || !strcmp(e.library, "korvutil.dll") || !strcmp(e.library, "korvhook.dll"))
        return false;
    for (const char *name : notCommands)
        if (!strcmp(e.name, name))
            return false;
    size_t length = strlen(e.name);
    /* The libraries' test seams (ApiExitSeam, ProcPsSeam, ...). */
    return !(length > 4 && !strcmp(e.name + length - 4, "Seam"));
}

/* Commands that take no switches at all: the calculator opens its window
 * whatever follows, nothing does nothing. */
static bool HasUsage(const char *name)
{
    for (const char *quiet : { "Nothing", "Calculator", "Calc", "Hp" })
        if (!strcmp(name, quiet))
            return false;
    return true;
}

static std::string Lower(std::string text)
{
    for (char &c : text)
        c = (char)tolower((unsigned char)c);
    return text;
}

/* The guide in the source tree, as Wine reaches it. */
static std::string GuidePath()
{
    std::string path = std::string("Z:") + KORV_GUIDE_SOURCE;
    for (char &c : path)
        if (c == '/')
            c = '\\';
    return path;
}

static const char kHead[] = "    > ";
static const char kBody[] = "    |";

/* The usage blocks of the guide: the command word of each "    > word -?"
 * line, and the "    |" lines under it joined as the message shows them. */
struct UsageBlock {
    std::string word, text;
    size_t first, count;            /* the body's lines in the file */
};

static std::vector<UsageBlock> UsageBlocks(const std::vector<std::string> &lines)
{
    std::vector<UsageBlock> blocks;
    for (size_t i = 0; i < lines.size(); i++) {
        const std::string &line = lines[i];
        if (line.compare(0, sizeof kHead - 1, kHead) != 0 || line.size() < sizeof kHead + 3
            || line.compare(line.size() - 3, 3, " -?") != 0)
            continue;
        UsageBlock block;
        block.word = line.substr(sizeof kHead - 1, line.size() - 3 - (sizeof kHead - 1));
        block.first = i + 1;
        size_t j = i + 1;
        for (; j < lines.size() && lines[j].compare(0, sizeof kBody - 1, kBody) == 0; j++) {
            if (j > i + 1)
                block.text += "\r\n";
            block.text += lines[j].size() > sizeof kBody ? lines[j].substr(sizeof kBody) : "";
        }
        block.count = j - block.first;
        blocks.push_back(block);
    }
    return blocks;
}

/* The lines that show a usage text in the guide. */
static std::vector<std::string> BodyLines(const std::string &text)
{
    std::vector<std::string> lines;
    for (const std::string &line : SplitLines(text))
        lines.push_back(line.empty() ? kBody : std::string(kBody) + " " + line);
    return lines;
}

/* The text of the next message box of the command's thread (the utility
 * library's or, for grep, the system's own), answered with OK. */
static std::string NextMessage(const Thread &thread)
{
    HWND box = NULL;
    bool system = false;
    WaitUntil([&] {
        if ((box = WaitForMsgBox(thread.id, 0)) != NULL)
            return true;
        system = (box = WaitForWindow("#32770", NULL, thread.id, 0)) != NULL;
        return system;
    });
    if (box == NULL)
        return "<no message box>";
    std::string text;
    if (system) {
        for (HWND child = NULL; (child = FindWindowExA(box, child, "Static", NULL)) != NULL;)
            if (!WindowText(child).empty())
                text = WindowText(child);
    } else {
        text = ReadMsgBox(box).text;
    }
    PressButton(box, "OK");
    WaitGone(box);
    return text;
}

TEST(GuideUsage, EveryCommandsUsageTextIsTheGuidesBlockForIt)
{
    WriteSettings("");
    std::map<std::string, std::string> shown;       /* typed word -> usage text */
    for (const Export &e : kExports) {
        if (!IsCommand(e) || !HasUsage(e.name))
            continue;
        std::string word = Lower(e.name);
        Thread thread = StartCommand(e.library, (word + " -?").c_str());
        ASSERT_NE(thread.handle, nullptr) << e.library << " " << e.name;
        shown[word] = NextMessage(thread);
        DWORD code = ~0u;
        EXPECT_TRUE(Join(thread, &code)) << word << " -? ends";
        EXPECT_EQ(code, 0u) << word << " -?";
    }
    ASSERT_GT(shown.size(), 40u) << "the command libraries were found";

    std::string text = ReadFileText(GuidePath());
    ASSERT_FALSE(text.empty()) << GuidePath();
    std::vector<std::string> lines = SplitLines(text);
    if (getenv("KORV_GUIDE_REFRESH") && *getenv("KORV_GUIDE_REFRESH")) {
        /* From the last block up, so that the earlier blocks' lines stay put. */
        std::vector<UsageBlock> blocks = UsageBlocks(lines);
        for (auto b = blocks.rbegin(); b != blocks.rend(); ++b) {
            auto usage = shown.find(b->word);
            if (usage == shown.end())
                continue;
            std::vector<std::string> body = BodyLines(usage->second);
            lines.erase(lines.begin() + b->first, lines.begin() + b->first + b->count);
            lines.insert(lines.begin() + b->first, body.begin(), body.end());
        }
        std::string refreshed;
        for (const std::string &line : lines)
            refreshed += line + "\n";
        ASSERT_TRUE(WriteFileText(GuidePath(), refreshed)) << GuidePath();
        printf("usage blocks of %s refreshed from the libraries\n", GuidePath().c_str());
    }

    std::vector<UsageBlock> blocks = UsageBlocks(lines);
    for (const auto &usage : shown) {
        bool found = false;
        for (const UsageBlock &b : blocks) {
            if (b.word == usage.first) {
                EXPECT_EQ(b.text, usage.second) << "the guide's block for " << usage.first << " -?";
            }
            found = found || b.text == usage.second;
        }
        EXPECT_TRUE(found) << usage.first << " -? shows a text the guide does not hold:\n" << usage.second;
    }
    for (const UsageBlock &b : blocks)
        EXPECT_TRUE(shown.count(b.word)) << "the guide shows \"" << b.word << " -?\", which is no command";
}

/* The guide as a display box holds it: lines end in CR LF. */
static std::string GuideAsShown(const std::string &path)
{
    std::string text;
    for (const std::string &line : SplitLines(ReadFileText(path)))
        text += line + "\r\n";
    return text;
}

static std::string BinDir()
{
    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, sizeof path);
    *strrchr(path, '\\') = '\0';
    return path;
}

TEST(HelpGuide, WithoutAHelpFileHelpShowsTheGuideBesideTheLibrary)
{
    WriteSettings("");
    ASSERT_EQ(GetFileAttributesA((BinDir() + "\\KORVEX.HLP").c_str()), INVALID_FILE_ATTRIBUTES);
    Thread help = StartCommand("korvapi.dll", "help");
    ASSERT_NE(help.handle, nullptr);
    HWND box = WaitForWindow("DisplayBoxWClass", "Korvex Help", help.id);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(WaitUntil([&] {
        HWND ok = FindChild(box, "Button", "OK");
        return ok != NULL && IsWindowEnabled(ok);
    }));
    std::string guide = GuideAsShown(BinDir() + "\\KORVEX.TXT");
    ASSERT_GT(guide.size(), 10000u);
    EXPECT_EQ(DisplayBoxText(box), guide);
    PressButton(box, "OK");
    DWORD code = ~0u;
    EXPECT_TRUE(Join(help, &code));
    EXPECT_EQ(code, 0u);
}

/* The process of a visible top-level window whose program is the
 * platform's help viewer, or 0. */
static DWORD HelpViewerProcess()
{
    for (HWND w = NULL; (w = FindWindowExA(NULL, w, NULL, NULL)) != NULL;) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (!IsWindowVisible(w) || pid == GetCurrentProcessId())
            continue;
        HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
        char image[MAX_PATH] = "";
        if (process) {
            GetModuleFileNameExA(process, NULL, image, sizeof image);
            CloseHandle(process);
        }
        const char *name = strrchr(image, '\\');
        if (name && lstrcmpiA(name + 1, "winhlp32.exe") == 0)
            return pid;
    }
    return 0;
}

struct ViewerCase {
    const char *name;
    bool helpFile, guide;
};

static void PrintTo(const ViewerCase &c, std::ostream *os) { *os << c.name; }

class HelpViewer : public testing::TestWithParam<ViewerCase> {};

TEST_P(HelpViewer, AHelpFileOrNoGuideGoesToThePlatformsViewer)
{
    const ViewerCase &c = GetParam();
    WriteSettings("");
    /* A copy of the library in a folder of its own, with or without the
     * files beside it. */
    std::string dir = FreshDir(std::string("help_") + c.name), library = dir + "\\korvapi.dll";
    ASSERT_TRUE(CopyFileA((BinDir() + "\\korvapi.dll").c_str(), library.c_str(), FALSE));
    if (c.helpFile)
        WriteFileText(dir + "\\KORVEX.HLP", "not a help file");
    if (c.guide)
        CopyFileA((BinDir() + "\\KORVEX.TXT").c_str(), (dir + "\\KORVEX.TXT").c_str(), FALSE);
    Thread help = StartCommand(library.c_str(), "help");
    ASSERT_NE(help.handle, nullptr);
    DWORD viewer = 0;
    EXPECT_TRUE(WaitUntil([&] { return (viewer = HelpViewerProcess()) != 0; })) << "the viewer opens";
    EXPECT_EQ(WaitForWindow("DisplayBoxWClass", NULL, help.id, 500), nullptr) << "no guide is shown";
    /* The viewer reports the file it cannot read in a box of its own, and
     * help waits until the viewer has taken the request: the test ends
     * the viewer that help started. */
    if (viewer) {
        HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, viewer);
        ASSERT_NE(process, nullptr);
        TerminateProcess(process, 0);
        WaitForSingleObject(process, kTimeout);
        CloseHandle(process);
    }
    DWORD code = ~0u;
    EXPECT_TRUE(Join(help, &code));
    EXPECT_EQ(code, 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, HelpViewer, testing::Values(
    ViewerCase{ "HelpFileBesideTheGuide", true, true },
    ViewerCase{ "NeitherFile", false, false }),
    [](const testing::TestParamInfo<ViewerCase> &info) { return std::string(info.param.name); });
