/*
 * The release as a newcomer meets it: the zip unpacked into the Windows
 * directory of a fresh prefix (release_test.sh), korvex.exe started from
 * there, first with no Korvex.Ini at all and then with the sample that the
 * zip carries.  The host is driven through its window and the real hot
 * key; the screenshots of the README are kept from this run.
 */
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include "hostrun.h"

using namespace korvtest;

static std::string Released(const char *name)
{
    return WindowsDir() + "\\" + name;
}

/* The sample settings from the zip, read once before any run removes them. */
static std::string SampleSettings()
{
    static const std::string sample = ReadFileText(Released("Korvex.Ini"));
    return sample;
}

/* Starts the unpacked korvex.exe as a user does, with whatever settings
 * file the Windows directory holds (or none). */
static bool StartReleased(HostRun &host)
{
    host.dir = WindowsDir();
    STARTUPINFOA startup;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    std::string program = Released("korvex.exe"), commandLine = "\"" + program + "\"";
    if (!CreateProcessA(program.c_str(), &commandLine[0], NULL, NULL, FALSE, 0, NULL, host.dir.c_str(),
                        &startup, &host.process))
        return false;
    WaitUntil([&] { return (host.window = FindWindowA("KorvexMainClass", NULL)) != NULL || !host.Running(); });
    if (host.window == NULL)
        return false;
    host.thread = GetWindowThreadProcessId(host.window, NULL);
    WaitForInputIdle(host.process.hProcess, kTimeout);
    return true;
}

/* Presses the hot key with the keyboard focus in a window of this program,
 * as in any other application (X sends the keys to the window under the
 * pointer when there is no window manager); true when the host shows. */
static bool HotKeyShows(HostRun &host, const char *keys)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "ReleaseKeyTarget";
    RegisterClassA(&wc);
    HWND target = CreateWindowA("ReleaseKeyTarget", "Another application", WS_POPUP | WS_VISIBLE,
                                700, 600, 300, 200, NULL, NULL, wc.hInstance, NULL);
    SetForegroundWindow(target);
    SetFocus(target);
    /* This thread pumps while it waits, so the hook sees the key here. */
    bool shown = RunXdotool("mousemove 850 700 click 1")
                 && WaitUntil([&] { return GetForegroundWindow() == target; })
                 && RunXdotool(std::string("key ") + keys) && WaitUntil([&] { return host.Visible(); });
    DestroyWindow(target);
    return shown;
}

/* Keeps the part of the screen that the window covers as <output>\<name>.png. */
static bool KeepWindowShot(const std::string &name, HWND window)
{
    if (!WaitPainted(window))
        return false;
    Image screen = CaptureScreen();
    RECT r;
    GetWindowRect(window, &r);
    r.left = r.left < 0 ? 0 : r.left;
    r.top = r.top < 0 ? 0 : r.top;
    r.right = r.right > screen.width ? screen.width : r.right;
    r.bottom = r.bottom > screen.height ? screen.height : r.bottom;
    Image part;
    part.width = r.right - r.left;
    part.height = r.bottom - r.top;
    for (int y = r.top; y < r.bottom; y++)
        for (int x = r.left; x < r.right; x++)
            part.pixels.push_back(screen.pixels[(size_t)y * screen.width + x]);
    return part.width > 0 && part.height > 0 && SavePng(part, OutputDir() + "\\" + name + ".png");
}

/* The display box with the title, once its command has filled it. */
static HWND ReadyBox(const char *title)
{
    HWND box = WaitForWindow("DisplayBoxWClass", title);
    if (box == NULL || !WaitUntil([&] {
            HWND ok = FindChild(box, "Button", "OK");
            return ok != NULL && IsWindowEnabled(ok);
        }))
        return NULL;
    return box;
}

/* The text of that box; the box is closed with its OK button. */
static std::string BoxText(const char *title)
{
    HWND box = ReadyBox(title);
    if (box == NULL)
        return "<no display box " + std::string(title) + ">";
    std::string text = DisplayBoxText(box);
    PressButton(box, "OK");
    WaitGone(box);
    return text;
}

static bool Holds(const std::string &text, const std::string &part)
{
    std::string upper = text, wanted = part;
    CharUpperBuffA(&upper[0], (DWORD)upper.size());
    CharUpperBuffA(&wanted[0], (DWORD)wanted.size());
    return upper.find(wanted) != std::string::npos;
}

/* The calculator that the host has just opened, given the line and Enter:
 * what its entry field shows then.  The calculator is closed with Esc. */
static std::string Calculated(const char *line)
{
    HWND calculator = WaitForWindow("#32770", "Korvex Calculator");
    if (calculator == NULL)
        return "<no calculator>";
    HWND entry = GetDlgItem(calculator, 310);
    TypeText(entry, line);
    PressKey(calculator, VK_RETURN);
    std::string shown;
    WaitUntil([&] {
        shown = WindowText(entry);
        return shown != line;
    });
    PressKey(calculator, VK_ESCAPE);
    EXPECT_TRUE(WaitGone(calculator)) << "Esc closes the calculator";
    return shown;
}

/* Where the first run's window came up, to compare the sample's run with. */
static RECT firstRunWindow;

TEST(ReleaseFirstRun, WithoutSettingsTheHotKeyCalcDirGrepAndHelpWork)
{
    ASSERT_FALSE(SampleSettings().empty()) << "the zip's Korvex.Ini is in the Windows directory";
    DeleteFileA(SettingsPath().c_str());
    ASSERT_EQ(GetFileAttributesA(SettingsPath().c_str()), INVALID_FILE_ATTRIBUTES);

    HostRun host;
    ASSERT_TRUE(StartReleased(host));
    EXPECT_FALSE(host.Visible()) << "Korvex starts hidden";
    ASSERT_TRUE(HotKeyShows(host, "ctrl+alt+space")) << "Ctrl+Alt+Space shows the window";
    firstRunWindow = host.Rect();

    /* The command box with a line typed, as the README shows it. */
    const char dirLine[] = "dir C:\\windows\\korv*.dll";
    HWND edit = FindWindowExA(host.Combo(), NULL, "Edit", NULL);
    TypeText(edit, dirLine);
    EXPECT_TRUE(KeepWindowShot("readme_command_box", host.window));
    SendMessageA(edit, WM_SETTEXT, 0, (LPARAM)"");
    host.Enter(dirLine);
    HWND listing = ReadyBox("Directory");
    ASSERT_NE(listing, nullptr);
    std::string text = DisplayBoxText(listing);
    for (const char *name : { "korvapi.dll", "korvcalc.dll", "korvutil.dll", "korvnet.dll" })
        EXPECT_TRUE(Holds(text, name)) << name << " in\n" << text;
    EXPECT_TRUE(Holds(text, "Total of 11 files")) << text;
    EXPECT_TRUE(KeepWindowShot("readme_display_box", listing));
    PressButton(listing, "OK");
    WaitGone(listing);

    for (const char *library : { "korvcalc.dll", "korvgrep.dll" }) {
        host.Enter(std::string("load ") + library);
        EXPECT_EQ(host.AnswerMessage().text, std::string("Library ") + library + " loaded.");
    }

    host.Enter("calc");
    EXPECT_EQ(Calculated("2 3 + 4 *"), "20");

    host.Enter("grep -i \"hot.key\" C:\\windows\\KORVEX.TXT");
    text = BoxText("grep");
    EXPECT_TRUE(Holds(text, "Line ")) << text;
    EXPECT_TRUE(Holds(text, "1 files searched")) << text;

    /* No KORVEX.HLP is shipped: help shows the unpacked guide. */
    host.Enter("help");
    text = BoxText("Korvex Help");
    EXPECT_EQ(text.rfind("KORVEX USER GUIDE\r\n", 0), 0u) << text.substr(0, 200);
    EXPECT_EQ(text, ReadFileText(Released("KORVEX.TXT")));

    EXPECT_TRUE(host.Close());
}

TEST(ReleaseSampleSettings, TheSampleLoadsTheExtensionsThatNeedNothingOutside)
{
    ASSERT_FALSE(SampleSettings().empty());
    ASSERT_TRUE(WriteFileText(SettingsPath(), SampleSettings()));
    HostRun host;
    ASSERT_TRUE(StartReleased(host));
    /* Every key of the sample holds its default: the same hot key, and the
     * window where and as large as without settings. */
    ASSERT_TRUE(HotKeyShows(host, "ctrl+alt+space"));
    if (firstRunWindow.right > firstRunWindow.left) {
        RECT r = host.Rect();
        EXPECT_EQ(r.left, firstRunWindow.left);
        EXPECT_EQ(r.top, firstRunWindow.top);
        EXPECT_EQ(r.right, firstRunWindow.right);
        EXPECT_EQ(r.bottom, firstRunWindow.bottom);
    }

    host.Enter("libraries");
    HWND list = WaitForWindow("DisplayBoxWClass", "Korvex Libraries");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(DisplayBoxText(list), "Libraries loaded:\r\nkorvcalc.dll\r\nkorvproc.dll\r\nkorvgrep.dll\r\n"
                                    "korvrec.dll\r\n");
    PressButton(list, "OK");
    WaitGone(list);
    EXPECT_TRUE(host.Visible()) << "a host command keeps the window for the next line";

    /* Commands of the loaded extensions, with nothing typed to load them. */
    host.Enter("ps");
    EXPECT_TRUE(Holds(BoxText("ps"), " PID   Priority")) << "ps lists the processes";
    host.Enter("calc");
    EXPECT_EQ(Calculated("9 sqrt"), "3");

    EXPECT_TRUE(host.Close());
}
