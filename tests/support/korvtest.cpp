/*
 * Gives the tests their common ground: files and settings, links and drive mappings under Wine,
 * the clipboard, and threads that run library commands. Work done elsewhere, in a thread or a Unix
 * program, is awaited through WaitUntil, which pumps the caller's messages between checks. The
 * link helpers translate paths with UnixPath, launch a Unix tool through RunUnix and judge success
 * by the file attributes that Windows calls then report. A missing file, a failed launch and a
 * time-out come back as an empty string or false.
 */
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <memory>
#include <sstream>
#include "korvtest.h"
#include "parse.h"

namespace korvtest {

std::string WindowsDir()
{
    char dir[MAX_PATH];
    GetWindowsDirectoryA(dir, sizeof dir);
    return dir;
}

std::string SettingsPath()
{
    return WindowsDir() + "\\korvex.ini";
}

void WriteSettings(const std::string &text)
{
    WriteFileText(SettingsPath(), text);
    /* Drop the profile functions' cached copy of the old file. */
    WritePrivateProfileStringA(NULL, NULL, NULL, "korvex.ini");
}

std::string ReadFileText(const std::string &path)
{
    std::string text;
    // Sharing for write as well lets a log be read while its writer still has it open.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return text;
    char block[65536];
    DWORD got;
    while (ReadFile(file, block, sizeof block, &got, NULL) && got > 0)
        text.append(block, got);
    CloseHandle(file);
    return text;
}

bool WriteFileText(const std::string &path, const std::string &text)
{
    // CREATE_ALWAYS cuts an existing file to nothing first. With no sharing granted, the open
    // fails while another handle holds the file open for reading or writing.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    BOOL ok = WriteFile(file, text.data(), (DWORD)text.size(), &written, NULL);
    CloseHandle(file);
    return ok && written == text.size();
}

std::string UnixPath(const std::string &path)
{
    typedef char *(CDECL *UnixName)(const WCHAR *);
    // Only Wine's kernel32 exports this function. On Windows itself the lookup gives NULL, and the
    // result is the empty path.
    UnixName unixName = (UnixName)(void *)GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name");
    WCHAR wide[MAX_PATH];
    if (unixName == NULL || !MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH))
        return "";
    char *name = unixName(wide);
    if (name == NULL)
        return "";
    std::string text(name);
    // The name was allocated from the process heap by Wine, so it must go back there and not to
    // free().
    HeapFree(GetProcessHeap(), 0, name);
    return text;
}

static bool IsDirLink(DWORD attributes)
{
    const DWORD link = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    // INVALID_FILE_ATTRIBUTES has every bit set and would pass the mask test, so a missing path is
    // ruled out first.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & link) == link;
}

/* Runs a Unix program of the machine (Wine starts one as it starts a
 * Windows program), then waits until done() holds. */
static bool RunUnix(const std::string &commandLine, const std::function<bool()> &done)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    // CreateProcessA takes a writable command line, hence the copy with its own terminator.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    if (!CreateProcessA(NULL, line.data(), NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process))
        return false;
    // The handles are not needed: the exit code is never looked at, and only done() decides
    // whether the program succeeded.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return WaitUntil(done);
}

bool MakeDirLink(const std::string &link, const std::string &target)
{
    std::string from = UnixPath(link), to = UnixPath(target);
    if (from.empty() || to.empty())
        return false;
    return RunUnix("/bin/ln -s \"" + to + "\" \"" + from + "\"",
                   [&] { return IsDirLink(GetFileAttributesA(link.c_str())); });
}

/* The clipboard's text, or "(none)". */
std::string ClipboardText()
{
    std::string text = "(none)";
    if (!OpenClipboard(NULL))
        return text;
    HANDLE data = GetClipboardData(CF_TEXT);
    const char *p = data ? (const char *)GlobalLock(data) : NULL;
    if (p) {
        // The data belongs to the clipboard, so the text is copied before unlocking and closing.
        text = p;
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

void ClearClipboard()
{
    if (OpenClipboard(NULL)) {
        EmptyClipboard();
        CloseClipboard();
    }
}

bool MapDrive(char letter, const std::string &folder)
{
    std::string drive = std::string(1, letter) + ":\\";
    std::string devices = UnixPath("C:\\");
    size_t end = devices.rfind("/c:");
    if (end == std::string::npos)
        return false;
    std::string link = devices.substr(0, end + 1) + (char)tolower((unsigned char)letter) + ":";
    if (folder.empty())
        return RunUnix("/bin/rm -f \"" + link + "\"",
                       [&] { return GetFileAttributesA(drive.c_str()) == INVALID_FILE_ATTRIBUTES; });
    // The n option makes ln replace an existing link; without it, ln would follow the old link and
    // create the new one inside the folder it points to.
    return RunUnix("/bin/ln -sfn \"" + UnixPath(folder) + "\" \"" + link + "\"",
                   [&] { return GetFileAttributesA(drive.c_str()) != INVALID_FILE_ATTRIBUTES; });
}

/* Removes the link itself: Wine's RemoveDirectoryA on a link removes the
 * folder it points to. */
static void RemoveDirLink(const std::string &link)
{
    RunUnix("/bin/rm -f \"" + UnixPath(link) + "\"",
            [&] { return GetFileAttributesA(link.c_str()) == INVALID_FILE_ATTRIBUTES; });
}

/* Never enters a directory link: only the link goes. */
static void RemoveTree(const std::string &dir)
{
    WIN32_FIND_DATAA find;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &find);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            // Following these two entries would recurse without end or climb out of the tree.
            if (!strcmp(find.cFileName, ".") || !strcmp(find.cFileName, ".."))
                continue;
            std::string path = dir + "\\" + find.cFileName;
            if (IsDirLink(find.dwFileAttributes)) {
                RemoveDirLink(path);
                continue;
            }
            // DeleteFileA refuses read-only files, so the attribute is cleared beforehand.
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (find.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                DeleteFileA(path.c_str());
        } while (FindNextFileA(h, &find));
        // The search handle is closed before the directory is removed, since an open one can keep
        // the directory in use.
        FindClose(h);
    }
    RemoveDirectoryA(dir.c_str());
}

std::string FreshDir(const std::string &name)
{
    CreateDirectoryA("C:\\korvtest", NULL);
    std::string dir = "C:\\korvtest\\" + name;
    // On a first run there is nothing to remove: the search and the removal both fail and are
    // ignored.
    RemoveTree(dir);
    CreateDirectoryA(dir.c_str(), NULL);
    return dir;
}

std::string OutputDir()
{
    const char *unixDir = getenv("KORV_TEST_OUTPUT");
    if (unixDir == NULL || *unixDir == '\0')
        return WindowsDir() + "\\temp";
    // Relies on Wine's drive Z being the Unix root: /tmp/out becomes Z:\tmp\out.
    std::string dir = std::string("Z:") + unixDir;
    for (char &c : dir)
        if (c == '/')
            c = '\\';
    return dir;
}

SYSTEMTIME Clock(int year, int month, int day, int hour, int minute, int second)
{
    SYSTEMTIME t = {};
    t.wYear = (WORD)year;
    t.wMonth = (WORD)month;
    t.wDay = (WORD)day;
    t.wHour = (WORD)hour;
    t.wMinute = (WORD)minute;
    t.wSecond = (WORD)second;
    return t;
}

std::vector<std::string> SplitLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        // getline cuts at LF only, so the CR of a CR LF is still there. "a\r\nb\n" gives "a" and
        // "b", with no empty line after the last line end.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

Thread StartCommand(const char *library, const char *typed)
{
    Thread t;
    // The library is not unloaded here, because the command's thread runs code inside it.
    HMODULE module = LoadLibraryA(library);
    if (module == NULL)
        return t;
    // The record is the thread's parameter and must outlive this call, so it lives on the heap. It
    // is freed here only when parsing or the export lookup fails.
    CommandRecord *record = (CommandRecord *)HeapAlloc(GetProcessHeap(), 0, sizeof *record);
    if (!ParseCommandLine(typed, record)) {
        HeapFree(GetProcessHeap(), 0, record);
        return t;
    }
    char name[KORV_LINE_SIZE];
    FormExportName(record->argv[0], name, sizeof name);
    CommandProc proc = (CommandProc)(void *)GetProcAddress(module, name);
    if (proc == NULL) {
        HeapFree(GetProcessHeap(), 0, record);
        return t;
    }
    t.handle = CreateThread(NULL, 0, proc, record, 0, &t.id);
    return t;
}

static DWORD WINAPI Thread_Run(LPVOID parameter)
{
    // Takes over the heap copy made by StartThread and frees it once the work has returned.
    std::unique_ptr<std::function<DWORD()>> work((std::function<DWORD()> *)parameter);
    return (*work)();
}

Thread StartThread(std::function<DWORD()> work)
{
    Thread t;
    auto *heapWork = new std::function<DWORD()>(std::move(work));
    t.handle = CreateThread(NULL, 0, Thread_Run, heapWork, 0, &t.id);
    // Without a thread nobody else would take ownership of the copy.
    if (t.handle == NULL)
        delete heapWork;
    return t;
}

bool Join(Thread &thread, DWORD *exitCode, DWORD timeout)
{
    if (thread.handle == NULL)
        return false;
    // Polls with a zero wait instead of blocking: a thread that sends a message to one of the
    // caller's windows could not finish unless the caller kept pumping.
    bool ended = WaitUntil([&] { return WaitForSingleObject(thread.handle, 0) == WAIT_OBJECT_0; },
                           timeout);
    if (!ended)
        return false;
    if (exitCode)
        GetExitCodeThread(thread.handle, exitCode);
    CloseHandle(thread.handle);
    // Marks the thread as joined, so a second Join returns false. After a time-out the handle is
    // kept and Join may be called again.
    thread.handle = NULL;
    return true;
}

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

bool WaitUntil(const std::function<bool()> &condition, DWORD timeout)
{
    DWORD start = GetTickCount();
    for (;;) {
        Pump();
        if (condition())
            return true;
        // The condition is tested before the time, so even a time-out of 0 checks once. The
        // unsigned difference survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 it is 32
        // ms.
        if (GetTickCount() - start >= timeout)
            return false;
        // Wakes early for new messages, and otherwise after 5 ms, because the condition may change
        // without any message arriving.
        MsgWaitForMultipleObjects(0, NULL, FALSE, 5, QS_ALLINPUT);
    }
}

}  // namespace korvtest
