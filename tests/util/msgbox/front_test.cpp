#include <gtest/gtest.h>
#include "korvtest.h"
#include "korvutil.h"

using namespace korvtest;

/* ---- Every box a command opens comes to the front with the focus ---- */

/* Another program's window in front, as a user has it when a command
 * opens its box: Wine's own Notepad, ended with the test. */
struct OtherProgram {
    PROCESS_INFORMATION process = {};
    HWND window = NULL;

    OtherProgram()
    {
        STARTUPINFOA start = {};
        start.cb = sizeof start;
        char line[] = "notepad.exe";
        EXPECT_TRUE(CreateProcessA(NULL, line, NULL, NULL, FALSE, 0, NULL, NULL, &start, &process));
        window = WaitForWindow("Notepad", NULL);
        EXPECT_NE(window, nullptr);
        SetForegroundWindow(window);
        EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == window; }));
    }
    ~OtherProgram()
    {
        TerminateProcess(process.hProcess, 0);
        WaitForSingleObject(process.hProcess, kTimeout);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
};

struct FrontCase {
    const char *name;
    const char *className; /* of the box */
    std::function<DWORD()> open; /* runs the box on a command thread until it closes */
};

static void PrintTo(const FrontCase &c, std::ostream *os)
{
    *os << c.name;
}

class BoxComesToTheFront : public testing::TestWithParam<FrontCase>
{
};

TEST_P(BoxComesToTheFront, WithTheKeyboardFocus)
{
    const FrontCase &c = GetParam();
    WriteSettings("");
    for (int run = 0; run < 4; run++) {
        OtherProgram other;
        /* The host's window is in front when the command starts, and hides
         * at once, as the host does after dispatching. */
        HWND host = CreateWindowExA(0, "STATIC", "Host", WS_POPUP | WS_VISIBLE | WS_CAPTION, 50, 50,
                                    300, 80, NULL, NULL, NULL, NULL);
        ASSERT_NE(host, nullptr);
        SetForegroundWindow(host);
        EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == host; }));
        Thread command = StartThread(c.open);
        ASSERT_NE(command.handle, nullptr);
        ShowWindow(host, SW_HIDE);
        HWND box = WaitForWindow(c.className, "Front", command.id);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == box; }, 3000))
            << "run " << run << ": in front is " << ClassName(GetForegroundWindow());
        HWND focus = FocusOf(box);
        EXPECT_TRUE(focus == box || IsChild(box, focus))
            << "run " << run << ": the focus is in " << ClassName(focus);
        if (run == 0)
            Screenshot(std::string("front_") + c.name, box);
        PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(Join(command));
        DestroyWindow(host);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BoxComesToTheFront,
    testing::Values(FrontCase{ "DisplayBox", "DisplayBoxWClass",
                               [] {
                                   HWND box =
                                       DisplayBoxModeless(NULL, "Front", "listing\r\n", 1, NULL);
                                   DisplayBoxModelessEnable(box);
                                   return (DWORD)DisplayBoxWait(box);
                               } },
                    FrontCase{ "MessageBox", NULL,
                               [] { return (DWORD)MsgBox(NULL, "the time", "Front", MB_OK); } },
                    FrontCase{ "ConfirmBox", "#32770",
                               [] { return (DWORD)UtilsConfirmBox(NULL, "Front", "Delete it?"); } },
                    FrontCase{ "CancelBox", "#32770",
                               [] {
                                   int flag = 0;
                                   HWND box = UtilsCancelBox(NULL, "Front", "working", &flag);
                                   while (flag == 0 && IsWindow(box))
                                       UtilsYield(box);
                                   UtilsCancelBoxDestroy(box);
                                   return (DWORD)flag;
                               } }),
    [](const testing::TestParamInfo<FrontCase> &info) { return std::string(info.param.name); });
