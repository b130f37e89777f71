/*
 * One about box for every command library: one template (aboutbox.rc) and
 * one procedure (AboutProc), each library with its own texts, size and
 * Info button.  Every command that opens it is typed as the host runs it.
 * OK closes the box; "&Info" (or Esc, where Info is the system's Cancel)
 * opens the information box over it, which only its OK closes, and closing
 * it ends both.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "korvtest.h"

using namespace korvtest;

enum AboutPress { PRESS_OK, PRESS_INFO, PRESS_ESC };

struct AboutCase {
    const char *library, *typed, *caption;
    std::vector<std::string> texts;
    int infoId;
    int width, height;          /* dialog units, where the library fixes them */
    AboutPress press;
};

static const AboutCase kCases[] = {
    { "korvapi.dll", "about", "About Korvex", { "Korvex v1.4 for Windows NT" }, 300, 0, 0, PRESS_OK },
    { "korvapi.dll", "about", "About Korvex", { "Korvex v1.4 for Windows NT" }, 300, 0, 0, PRESS_INFO },
    { "korvproc.dll", "ps -a", "About Korvex Process Functions",
      { "Korvex Process Functions v1.4 for NT", "Processes and their priorities" }, IDCANCEL, 174, 84, PRESS_INFO },
    { "korvproc.dll", "priority -A 12 3", "About Korvex Process Functions",
      { "Korvex Process Functions v1.4 for NT" }, IDCANCEL, 174, 84, PRESS_ESC },
    { "korvnet.dll", "netconnect -a", "About Korvex Net", { "Korvex Net v1.4 for NT", "Network connection api" },
      IDCANCEL, 0, 0, PRESS_INFO },
    { "korvnet.dll", "netdisconnect -A z:", "About Korvex Net", { "Korvex Net v1.4 for NT" }, IDCANCEL, 0, 0,
      PRESS_ESC },
    { "korvnet.dll", "netgetconnection -a", "About Korvex Net", { "Korvex Net v1.4 for NT" }, IDCANCEL, 0, 0,
      PRESS_OK },
    { "korvlpr.dll", "lpr -A", "About Korvex Lpr", { "Korvex Lpr v1.4 for NT", "Berkeley LPR api for Korvex" },
      IDCANCEL, 0, 0, PRESS_INFO },
    { "korvlpr.dll", "lpq -a srv q", "About Korvex Lpr", { "Korvex Lpr v1.4 for NT" }, IDCANCEL, 0, 0, PRESS_ESC },
    { "korvlpr.dll", "lprm -A", "About Korvex Lpr", { "Korvex Lpr v1.4 for NT" }, IDCANCEL, 0, 0, PRESS_ESC },
    { "korvodbc.dll", "odbc -a", "About Korvex ODBC", { "Korvex ODBC v1.4 for NT", "ODBC for Korvex" }, IDCANCEL,
      148, 68, PRESS_INFO },
    { "korvodbc.dll", "odbc -a", "About Korvex ODBC", { "Korvex ODBC v1.4 for NT" }, IDCANCEL, 148, 68, PRESS_ESC },
    { "korvinet.dll", "ftpget -A", "About Korvex Internet Functions", { "Korvex Internet Functions v1.4 for NT" },
      IDCANCEL, 0, 0, PRESS_INFO },
    { "korvinet.dll", "ftpget -A", "About Korvex Internet Functions", { "Korvex Internet Functions v1.4 for NT" },
      IDCANCEL, 0, 0, PRESS_ESC },
    { "korvrec.dll", "reconcile -a -u", "About Korvex Reconcile", { "Reconcile v1.4 for NT", "Synchronise two directories" },
      IDCANCEL, 0, 0, PRESS_INFO },
    { "korvrec.dll", "reconcile -a -u", "About Korvex Reconcile", { "Reconcile v1.4 for NT" }, IDCANCEL, 0, 0,
      PRESS_ESC },
};

/* The case as a test's name shows it. */
static void PrintTo(const AboutCase &c, std::ostream *out)
{
    *out << c.library << " \"" << c.typed << "\"";
}

class AboutBox : public testing::TestWithParam<AboutCase> {};

struct AboutWindows {
    std::string caption;
    std::vector<HWND> found;
};

static BOOL CALLBACK About_Collect(HWND window, LPARAM parameter)
{
    AboutWindows *windows = (AboutWindows *)parameter;
    if (IsWindowVisible(window) && WindowText(window) == windows->caption)
        windows->found.push_back(window);
    return TRUE;
}

/* The visible windows of the thread with the caption: the about box and,
 * once it is open, the information box. */
static std::vector<HWND> About_Open(DWORD threadId, const char *caption)
{
    AboutWindows windows = { caption, {} };
    EnumThreadWindows(threadId, About_Collect, (LPARAM)&windows);
    return windows.found;
}

/* Keys go to the focus of the dialogs' thread: wait until it is in the box. */
static bool About_HasFocus(HWND box)
{
    return WaitUntil([&] {
        HWND focus = FocusOf(box);
        return focus != NULL && (focus == box || IsChild(box, focus));
    });
}

TEST_P(AboutBox, OpensWithItsTextsAndInfoLeadsToTheInformation)
{
    const AboutCase &c = GetParam();
    WriteSettings("");
    Thread command = StartCommand(c.library, c.typed);
    ASSERT_NE(command.handle, (HANDLE)NULL);
    HWND about = WaitForWindow("#32770", c.caption, command.id);
    ASSERT_NE(about, (HWND)NULL);
    for (const std::string &text : c.texts)
        EXPECT_NE(FindChild(about, "Static", text.c_str()), (HWND)NULL) << text;
    EXPECT_EQ(ButtonLabels(about), std::vector<std::string>({ "OK", "&Info" }));
    EXPECT_EQ(GetDlgCtrlID(FindChild(about, "Button", "&Info")), c.infoId);
    EXPECT_EQ(GetWindow(about, GW_OWNER), (HWND)NULL);
    if (c.width) {
        RECT units = { 0, 0, c.width, c.height }, client;
        MapDialogRect(about, &units);
        GetClientRect(about, &client);
        EXPECT_EQ(client.right, units.right);
        EXPECT_EQ(client.bottom, units.bottom);
    }
    if (c.press == PRESS_OK) {
        ASSERT_TRUE(PressButton(about, "OK"));
    } else {
        if (c.press == PRESS_ESC) {
            ASSERT_TRUE(About_HasFocus(about));
            PressKey(about, VK_ESCAPE);
        } else {
            ASSERT_TRUE(PressButton(about, "&Info"));
        }
        HWND info = NULL;
        ASSERT_TRUE(WaitUntil([&] {
            for (HWND window : About_Open(command.id, c.caption))
                if (window != about)
                    info = window;
            return info != NULL;
        }));
        EXPECT_EQ(GetParent(info), about);
        ASSERT_TRUE(About_HasFocus(info));
        /* Esc in the information box changes nothing.  A state posted to
         * its OK button behind the key shows when the key has been handled. */
        PressKey(info, VK_ESCAPE);
        HWND ok = FindChild(info, "Button", "OK");
        ASSERT_NE(ok, (HWND)NULL);
        PostMessageA(ok, BM_SETSTATE, TRUE, 0);
        ASSERT_TRUE(WaitUntil([&] { return (SendMessageA(ok, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; }));
        EXPECT_EQ(About_Open(command.id, c.caption).size(), 2u);
        SendMessageA(ok, BM_SETSTATE, FALSE, 0);
        ASSERT_TRUE(PressButton(info, "OK"));
    }
    DWORD exitCode = ~0u;
    ASSERT_TRUE(Join(command, &exitCode));
    EXPECT_EQ(exitCode, 0u);
    EXPECT_FALSE(IsWindow(about));
}

static std::string CaseName(const testing::TestParamInfo<AboutCase> &info)
{
    std::string name;
    for (const char *p = info.param.typed; *p; p++)
        if (isalnum((unsigned char)*p))
            name += *p;
    static const char *const presses[] = { "Ok", "Info", "Esc" };
    return name + presses[info.param.press] + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(EveryLibrary, AboutBox, testing::ValuesIn(kCases), CaseName);
