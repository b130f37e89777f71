/* What the display box tests share: boxes opened by a real command and
 * reading back what they show. */
#ifndef DISPLAYTEST_H
#define DISPLAYTEST_H

#include <gtest/gtest.h>
#include <richedit.h>
#include <string.h>
#include <algorithm>
#include "korvtest.h"
#include "korvutil.h"
#include "displaylines.h"

using namespace korvtest;

static const char kNotice[] = "\r\n------------------\r\nDisplay box full.";

/* n characters of lines "0123...\r\n", cut wherever n ends. */
static inline std::string Lines(size_t n)
{
    static const char line[] = "The quick brown fox jumps over the lazy dog 0123456789 abcdefg\r\n";
    std::string text;
    text.reserve(n);
    while (text.size() < n)
        text.append(line, std::min(sizeof line - 1, n - text.size()));
    return text;
}

/* n lines of width characters each (the line number, then letters). */
static inline std::string Block(size_t n, size_t width)
{
    std::string text;
    for (size_t i = 0; i < n; i++)
        text += BlockLine(i, width);
    return text;
}

static inline LRESULT TextLength(HWND box)
{
    return SendMessageA(GetDlgItem(box, 200), WM_GETTEXTLENGTH, 0, 0);
}

static inline CHARRANGE Selection(HWND box)
{
    CHARRANGE range = { -1, -1 };
    SendMessageA(GetDlgItem(box, 200), EM_EXGETSEL, 0, (LPARAM)&range);
    return range;
}

/* A box opened by the test library's dshow command on its own command
 * thread, with the text given; ready once its text is in. */
struct CommandBox {
    Thread thread;
    HWND box = NULL;

    explicit CommandBox(const std::string &text, UINT buttons = 1, bool enable = true,
                        const char *title = "Listing")
    {
        static int boxes;
        static std::string dir = FreshDir("display_input");
        std::string path = dir + "\\box" + std::to_string(++boxes) + ".txt";
        EXPECT_TRUE(WriteFileText(path, text));
        std::string typed = "dshow " + std::to_string(buttons) + (enable ? " 1 " : " 0 ") +
                            "\"" + title + "\" " + path;
        thread = StartCommand("korvdisptest.dll", typed.c_str());
        EXPECT_NE(thread.handle, nullptr);
        box = WaitForWindow("DisplayBoxWClass", title, thread.id);
        EXPECT_NE(box, nullptr);
        EXPECT_TRUE(WaitUntil([&] { return (size_t)TextLength(box) == text.size(); }));
        if (enable) {
            EXPECT_TRUE(WaitUntil([&] { return FocusOf(box) == GetDlgItem(box, 200); }));
        }
    }
    /* The command's exit code once it has ended (the box's result). */
    DWORD Finish()
    {
        DWORD code = 99;
        EXPECT_TRUE(Join(thread, &code));
        return code;
    }
};

/* The peer program beside the tests, started as a process of its own. */
struct PeerProcess {
    PROCESS_INFORMATION process = {};
    HWND box = NULL;
    DWORD threadId = 0;

    explicit PeerProcess(const char *argument = "")
    {
        char path[MAX_PATH];
        GetModuleFileNameA(NULL, path, sizeof path);
        strcpy(strrchr(path, '\\') + 1, "display_findpeer.exe");
        std::string line = std::string("display_findpeer.exe ") + argument;
        STARTUPINFOA start = {};
        start.cb = sizeof start;
        EXPECT_TRUE(CreateProcessA(path, &line[0], NULL, NULL, FALSE, 0, NULL, NULL, &start, &process));
        box = WaitForWindow("DisplayBoxWClass", "Peer");
        threadId = box ? GetWindowThreadProcessId(box, NULL) : 0;
        EXPECT_EQ(threadId, process.dwThreadId);
    }
    ~PeerProcess()
    {
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
            PressButton(box, "OK");
            EXPECT_EQ(WaitForSingleObject(process.hProcess, kTimeout), WAIT_OBJECT_0);
            /* A test that failed halfway leaves no peer behind. */
            if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT)
                TerminateProcess(process.hProcess, 99);
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    /* The peer's exit code once the user has closed its box with OK. */
    DWORD CloseWithOk()
    {
        DWORD code = 99;
        EXPECT_TRUE(PressButton(box, "OK"));
        EXPECT_EQ(WaitForSingleObject(process.hProcess, kTimeout), WAIT_OBJECT_0);
        GetExitCodeProcess(process.hProcess, &code);
        return code;
    }
};

static inline RECT WindowRect(HWND window)
{
    RECT r;
    GetWindowRect(window, &r);
    return r;
}

static inline RECT ChildRect(HWND parent, HWND child)
{
    RECT r = WindowRect(child);
    MapWindowPoints(NULL, parent, (POINT *)&r, 2);
    return r;
}

#endif
