/*
 * What the resident host carries: the system libraries that only a display
 * box, a dialog or a document needs are loaded when one is first used, so
 * that a host which has run commands and opened nothing stays small.
 */
#include <gtest/gtest.h>
#include <set>
#include "hostrun.h"
#include <tlhelp32.h>

using namespace korvtest;

/* The lower-cased names of the modules loaded in the process. */
static std::set<std::string> LoadedModules(DWORD processId)
{
    std::set<std::string> names;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId);
    if (snapshot == INVALID_HANDLE_VALUE)
        return names;
    MODULEENTRY32 entry;
    entry.dwSize = sizeof entry;
    for (BOOL more = Module32First(snapshot, &entry); more; more = Module32Next(snapshot, &entry)) {
        std::string name = entry.szModule;
        for (char &c : name)
            c = (char)tolower((unsigned char)c);
        names.insert(name);
    }
    CloseHandle(snapshot);
    return names;
}

TEST(HostResident, LoadsTheBoxControlsWithTheFirstBoxAndNoDialogLibraryBefore)
{
    HostRun host;
    ASSERT_TRUE(host.Start(""));
    host.Enter("quiet");
    std::set<std::string> modules = LoadedModules(host.process.dwProcessId);
    ASSERT_EQ(modules.count("korvutil.dll"), 1u) << "the snapshot lists the host's modules";
    for (const char *later : { "comctl32.dll", "riched32.dll", "shell32.dll", "comdlg32.dll" })
        EXPECT_EQ(modules.count(later), 0u) << later << " is loaded before anything needs it";

    host.Enter("load korvcalc.dll");
    EXPECT_EQ(host.AnswerMessage().text, "Library korvcalc.dll loaded.");
    host.Enter("libs");
    HWND box = WaitForWindow(nullptr, "Korvex Libraries");
    ASSERT_NE(box, nullptr) << "the list of libraries opens in a display box";
    EXPECT_EQ(DisplayBoxText(box), "Libraries loaded:\r\nkorvcalc.dll\r\n");
    modules = LoadedModules(host.process.dwProcessId);
    for (const char *withBox : { "comctl32.dll", "riched32.dll" })
        EXPECT_EQ(modules.count(withBox), 1u) << withBox << " is not loaded with the first box";
    PressButton(box, "OK");
    ASSERT_TRUE(WaitGone(box));
}
