/*
 * Driving one command of a command library through its windows, as a user
 * meets it: started on a thread of its own as the host starts it, its
 * message, confirm and cancel boxes answered, its display box read; and
 * the small file fixtures that commands work on.
 */
#ifndef KORV_COMMAND_H
#define KORV_COMMAND_H

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>
#include "korvtest.h"

namespace korvtest {

/* The basic library, the one the host loads first. */
const char kBasicLibrary[] = "korvapi.dll";

/* One command of the library started as the host starts it
 * (kBasicLibrary, "dir -d C:\x"). */
struct Command {
    Thread thread;
    Command(const char *library, const std::string &typed);
    /* The display box with this title, once its text is in and its OK
     * button is enabled; null after the time-out. */
    HWND WaitBox(const char *title);
    /* The display box's text; closes the box with its OK button. */
    std::string BoxText(const char *title);
    /* The next message box: read, then answered with the button. */
    MsgBoxInfo Message(const char *press = "OK");
    /* Answers every message box with OK until the display box with the
     * title is ready; how many there were, their texts in *texts. */
    int MessagesUntilBox(const char *title, std::vector<std::string> *texts = nullptr);
    /* The next confirm box (the dialog with "Yes to &All"): its text, then
     * answered with the button; empty when the command's display box came
     * instead, or nothing came. */
    std::string Confirm(const char *press);
    /* The confirm box, left for Confirm to answer; null when none came. */
    HWND WaitConfirmBox();
    /* The command's cancel box (the dialog without "Yes to &All"). */
    HWND CancelBox(const char *title);
    /* Waits for the thread; its exit code, or 0xDEAD on time-out. */
    DWORD Exit();
};

std::string Path(const std::string &dir, const std::string &name);
void MakeFile(const std::string &path, size_t size, DWORD attributes = 0);
void MakeDir(const std::string &path, DWORD attributes = 0);
/* dir\name holding f.txt (3 bytes) and sub\g.txt (4 bytes); its path. */
std::string MakeTree(const std::string &dir, const std::string &name);
/* The Unix path of a Windows path, as Z:\ spells it ("Z:\tmp\..."). */
std::string ZSpelling(const std::string &path);
/* The small disk (scripts/peers/smalldisk.sh, "X:"): 1 MiB, so that a
 * copy of a few hundred KiB fills it; empty when the peer did not run. */
std::string SmallDisk();
bool Exists(const std::string &path);
DWORD Attributes(const std::string &path);
FILETIME WriteTime(const std::string &path);
/* Every entry below dir (relative path -> kind, attributes, size and
 * content), to compare a folder before and after a command. */
typedef std::map<std::string, std::string> Tree;
Tree Snapshot(const std::string &dir);
/* Lines of a display box text (CR LF separated). */
bool HasLine(const std::string &text, const std::string &line);
int CountOf(const std::string &text, const std::string &part);
/* The first line that begins with the prefix, or empty. */
std::string LineOf(const std::string &text, const std::string &prefix);
/* The four-character attribute text of a listing line ("AH.S"). */
std::string AttributeText(DWORD attributes);

/* A line that the command answers with one message box and its exit code. */
struct MessageCase {
    std::string typed;
    const char *caption;
    std::string text;
    DWORD exit;
};
void PrintTo(const MessageCase &c, std::ostream *os);
/* Starts the line from the library, reads the box (an exclamation and
 * OK), answers it and checks the exit code. */
void CheckMessageCase(const char *library, const MessageCase &c);
/* Names the cases of a table by their number. */
std::string CaseName(const testing::TestParamInfo<MessageCase> &info);

}  // namespace korvtest

#endif
