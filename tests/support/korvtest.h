/*
 * Test support: what every test of the Win32 build needs to drive Korvex as
 * a user would.  Start commands on threads of their own with records made
 * by the real parser, wait for windows, read display boxes and message
 * boxes, press buttons and keys, keep screenshots.
 *
 * Waiting never sleeps for a fixed time: it polls with a time-out while
 * pumping the calling thread's messages.
 */
#ifndef KORVTEST_H
#define KORVTEST_H

#include <windows.h>
#include <stdint.h>
#include <functional>
#include <string>
#include <vector>

namespace korvtest {

const DWORD kTimeout = 10000;

/* Settings and files. */
std::string WindowsDir();
std::string SettingsPath();                         /* <Windows>\korvex.ini */
void WriteSettings(const std::string &text);        /* replaces korvex.ini */
std::string ReadFileText(const std::string &path);  /* empty when missing */
bool WriteFileText(const std::string &path, const std::string &text);
std::string FreshDir(const std::string &name);      /* an empty C:\korvtest\<name> */
std::string OutputDir();                            /* where screenshots are kept */
/* A link to the folder target at link, as Wine shows a Unix symbolic link
 * to a folder (attributes 0x410), made by /bin/ln (Wine 8's
 * CreateSymbolicLinkA does nothing); false when none was made.  FreshDir
 * removes such a link without entering it. */
bool MakeDirLink(const std::string &link, const std::string &target);
/* The Unix path of a Windows path (the file need not exist yet), as Wine
 * maps it; empty when it has none. */
std::string UnixPath(const std::string &path);
/* The clipboard's text, or "(none)"; emptying the clipboard. */
std::string ClipboardText();
void ClearClipboard();
/* Maps the drive letter to the folder in the prefix (an empty folder
 * removes the mapping); false when that did not take effect. */
bool MapDrive(char letter, const std::string &folder);
/* A clock reading (UTC for a file's times). */
SYSTEMTIME Clock(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
/* The text's lines, without their line ends (LF or CR LF). */
std::vector<std::string> SplitLines(const std::string &text);

/* Commands and threads. */
struct Thread {
    HANDLE handle = NULL;
    DWORD id = 0;
};
/* Parses the typed line with the real parser, forms the export name from
 * argv[0] and starts the library's command on a thread of its own.  The
 * thread is null when the line does not parse or the export is missing. */
Thread StartCommand(const char *library, const char *typed);
/* Runs work on a thread of its own; its result is the exit code. */
Thread StartThread(std::function<DWORD()> work);
/* Waits for the thread to end (pumping); false on time-out. */
bool Join(Thread &thread, DWORD *exitCode = nullptr, DWORD timeout = kTimeout);

/* Waiting. */
bool WaitUntil(const std::function<bool()> &condition, DWORD timeout = kTimeout);
/* A visible top-level window of the class (null: any) and caption (null:
 * any), on the thread (0: any); null after the time-out. */
HWND WaitForWindow(const char *className, const char *caption, DWORD threadId = 0,
                   DWORD timeout = kTimeout);
bool WaitGone(HWND window, DWORD timeout = kTimeout);
/* Waits until the window and its children have no part left to paint. */
bool WaitPainted(HWND window, DWORD timeout = kTimeout);
void Pump();

/* Windows and controls. */
std::string WindowText(HWND window);
std::string ClassName(HWND window);
HWND FindChild(HWND parent, const char *className, const char *text);
std::vector<std::string> ButtonLabels(HWND parent);
std::string DisplayBoxText(HWND box);
bool PressButton(HWND parent, const char *label);   /* BM_CLICK on the button */
void PressKey(HWND window, UINT vk);                /* to the focus of window's thread */
void TypeText(HWND control, const char *text);      /* WM_CHAR, character by character */
HWND FocusOf(HWND window);                          /* focus window of window's thread */

/* Message boxes. */
struct MsgBoxInfo {
    std::string caption;
    std::string text;
    std::string icon;                   /* "", "warning", "error", "information", "question", "other" */
    std::vector<std::string> buttons;
    RECT window;
    RECT textRect;
};
HWND WaitForMsgBox(DWORD threadId = 0, DWORD timeout = kTimeout);
MsgBoxInfo ReadMsgBox(HWND box);

/* Pixels. */
struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;       /* 0x00RRGGBB, top row first */
};
Image CaptureClient(HWND window);
Image CaptureScreen();
bool SavePng(const Image &image, const std::string &path);
/* Keeps a screenshot of the whole display as <output>\<name>.png, after
 * the window (when given) has been painted. */
bool Screenshot(const std::string &name, HWND window = NULL);

}  // namespace korvtest

#endif
