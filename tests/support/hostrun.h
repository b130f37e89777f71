/*
 * A running host for the tests: korvex.exe with its libraries copied into
 * a directory of the test's own (the test libraries standing in for the
 * basic and extension libraries), started as a user starts it, driven
 * through its window and ended by closing it.
 */
#ifndef HOSTRUN_H
#define HOSTRUN_H

#include <windows.h>
#include <string>
#include <vector>
#include "korvtest.h"

struct HostRun {
    std::string dir;                /* C:\korvtest\<test>: the program and its libraries */
    PROCESS_INFORMATION process = {};
    HWND window = NULL;
    DWORD thread = 0;               /* the host's window thread */

    /* Copies the files, the basic library from the build's file of that
     * name (the stand-in by default); writes no settings. */
    explicit HostRun(const char *basic = "hostapi.dll");
    ~HostRun();                     /* ends the host if it still runs */

    /* Writes the settings, starts the host in directory (empty: its own)
     * and waits for its window.  False when it did not come up. */
    bool Start(const std::string &settings, const std::string &directory = "");
    /* A second start; returns its exit code (~0 when it did not end). */
    DWORD StartAgain();
    /* Asks for the window as the hook does and waits until it is shown. */
    bool Show();
    /* Shows the window, types the line into the command box, presses Enter
     * and waits until the host has taken it. */
    void Enter(const std::string &line);
    /* Gives the command box the X display's focus with a click at its
     * right end and presses the keys there (xdotool key names). */
    bool PressXKeys(const std::string &keys);
    /* Closes the window as the user does; false when the host did not end. */
    bool Close();
    bool Running();

    HWND Combo();
    std::vector<std::string> History();
    bool Visible();
    RECT Rect();

    /* The event log of the test libraries, and waiting for a line of it. */
    std::string Log();
    bool WaitLog(const std::string &needle, DWORD timeout = korvtest::kTimeout);
    /* Waits for a message box of the host, reads it and answers it with
     * Enter; the caption is empty when none came. */
    korvtest::MsgBoxInfo AnswerMessage(DWORD timeout = korvtest::kTimeout);
};

/* Runs the X test tool (xdotool) with the arguments and waits for it. */
bool RunXdotool(const std::string &arguments);

/* The host's history file, beside the settings file. */
std::string HistoryPath();

/* The host's file of the libraries that faulted, beside the history. */
std::string FaultsPath();

/* The settings value of a key of the host's settings file. */
int SettingInt(const char *section, const char *key, int missing = -1);

#endif
