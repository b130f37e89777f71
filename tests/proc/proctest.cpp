/*
 * Runs one command line of a library and checks what its windows show, for the tests of this
 * directory. A message case is read from its box first and its exit code taken afterwards. The
 * about box check goes through two nested boxes with the same caption, which it tells apart by
 * their handles, and ends by joining the command's thread. TestProcess supplies a real child
 * process that lives as long as the object.
 */
#include <gtest/gtest.h>
#include "proctest.h"

using namespace korvtest;

namespace proctest {

/* The basic library's helper starts nothing for an empty line. */
LibraryCommand::LibraryCommand(const char *library, const std::string &typed) : Command("")
{
    thread = StartCommand(library, typed.c_str());
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MessageCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const MessageCase &c, std::ostream *os)
{
    *os << c.typed;
}

void CheckMessageCase(const char *library, const MessageCase &c)
{
    LibraryCommand command(library, c.typed);
    // An assertion returns from this function only; the calling test goes on.
    ASSERT_NE(command.thread.handle, nullptr) << c.typed;
    MsgBoxInfo info = command.Message();
    EXPECT_EQ(info.caption, c.caption);
    EXPECT_EQ(info.text, c.text);
    EXPECT_EQ(info.icon, "warning");
    EXPECT_EQ(info.buttons, std::vector<std::string>({ "OK" }));
    EXPECT_EQ(command.Exit(), c.exit);
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique,
// which the typed lines with their spaces and dashes are not fit for.
std::string CaseName(const testing::TestParamInfo<MessageCase> &info)
{
    return "Case" + std::to_string(info.index);
}

TestProcess::TestProcess()
{
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(NULL, path, sizeof path);
    std::string program = std::string(path, length);
    // Keeps the directory of the running test: C:\run\proc_tests.exe gives C:\run\korvidle.exe.
    program = program.substr(0, program.find_last_of('\\') + 1) + "korvidle.exe";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    EXPECT_TRUE(CreateProcessA(program.c_str(), NULL, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &info))
        << program;
    // Lets the child finish its start-up before a test works on it. After a failed start the
    // handle is still NULL from the initializer.
    if (info.hProcess)
        WaitForInputIdle(info.hProcess, kTimeout);
}

TestProcess::~TestProcess()
{
    if (info.hProcess == NULL)
        return;
    // Termination is only begun by this call, so the wait is needed for the process to be gone
    // when the destructor returns.
    TerminateProcess(info.hProcess, 0);
    WaitForSingleObject(info.hProcess, kTimeout);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
}

// Carries the caption into the enumeration callback and the matching windows out of it.
struct AboutWindows {
    std::string caption;
    std::vector<HWND> found;
};

static BOOL CALLBACK About_Collect(HWND window, LPARAM parameter)
{
    AboutWindows *windows = (AboutWindows *)parameter;
    if (IsWindowVisible(window) && WindowText(window) == windows->caption)
        windows->found.push_back(window);
    // TRUE keeps the enumeration going, so that both boxes are found when both are open.
    return TRUE;
}

/* Keys go to the focus of the dialogs' thread: wait until it is in the box. */
static bool About_HasFocus(HWND box)
{
    return WaitUntil([&] {
        HWND focus = FocusOf(box);
        return focus != NULL && (focus == box || IsChild(box, focus));
    });
}

static std::vector<HWND> About_Open(DWORD threadId, const char *caption)
{
    AboutWindows windows = { caption, {} };
    EnumThreadWindows(threadId, About_Collect, (LPARAM)&windows);
    return windows.found;
}

void CheckAboutBox(Thread &thread, const char *caption, const std::vector<std::string> &texts, bool esc)
{
    HWND about = WaitForWindow("#32770", caption, thread.id);
    ASSERT_NE(about, nullptr);
    for (const std::string &text : texts)
        EXPECT_NE(FindChild(about, "Static", text.c_str()), nullptr) << text;
    EXPECT_EQ(ButtonLabels(about), std::vector<std::string>({ "OK", "&Info" }));
    // The dialog manager turns Esc into IDCANCEL, which is why the key and this button do the
    // same.
    EXPECT_EQ(GetDlgCtrlID(FindChild(about, "Button", "&Info")), IDCANCEL);
    if (esc) {
        ASSERT_TRUE(About_HasFocus(about));
        PressKey(about, VK_ESCAPE);
    }
    else
        ASSERT_TRUE(PressButton(about, "&Info"));
    HWND info = NULL;
    ASSERT_TRUE(WaitUntil([&] {
        // Both boxes bear the same caption, so the new one is whichever is not the first.
        for (HWND window : About_Open(thread.id, caption))
            if (window != about)
                info = window;
        return info != NULL;
    }));
    // For an owned popup GetParent returns the owner.
    EXPECT_EQ(GetParent(info), about);
    ASSERT_TRUE(About_HasFocus(info));
    /* Esc in the information box changes nothing.  A state posted to its
     * OK button behind the key shows when the key has been handled. */
    PressKey(info, VK_ESCAPE);
    HWND ok = FindChild(info, "Button", "OK");
    ASSERT_NE(ok, nullptr);
    PostMessageA(ok, BM_SETSTATE, TRUE, 0);
    ASSERT_TRUE(WaitUntil([&] { return (SendMessageA(ok, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; }));
    EXPECT_EQ(About_Open(thread.id, caption).size(), 2u);
    SendMessageA(ok, BM_SETSTATE, FALSE, 0);
    PressButton(info, "OK");
    // A value no command here ends with, so an exit code that was never filled in fails the check.
    DWORD exit = 0xDEAD;
    EXPECT_TRUE(Join(thread, &exit));
    EXPECT_EQ(exit, 0u);
    EXPECT_FALSE(IsWindow(about));
}

}  // namespace proctest
