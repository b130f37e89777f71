#include <gtest/gtest.h>
#include <winsock2.h>
#include <mutex>
#include "inettest.h"

using namespace korvtest;

namespace inettest {

/* The texts sent as WM_SETTEXT to the windows of one command thread: its
 * cancel box texts change faster than a poll could see, and the box is gone
 * as soon as the command ends. */
static struct {
    std::mutex lock;
    std::vector<std::string> texts;
    HHOOK hook = NULL;
} recorder;

static LRESULT CALLBACK Fetch_Record(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT *sent = (const CWPSTRUCT *)lParam;
    if (code == HC_ACTION && sent->message == WM_SETTEXT && sent->lParam) {
        std::lock_guard<std::mutex> hold(recorder.lock);
        recorder.texts.push_back((const char *)sent->lParam);
    }
    return CallNextHookEx(NULL, code, wParam, lParam);
}

Fetch::Fetch(const std::string &typed) : Command("korvinet.dll", typed)
{
    {
        std::lock_guard<std::mutex> hold(recorder.lock);
        recorder.texts.clear();
    }
    /* Set before the thread has opened a window: a command reaches its
     * first window only after opening files and loading libraries. */
    if (thread.handle)
        recorder.hook = SetWindowsHookExA(WH_CALLWNDPROC, Fetch_Record, NULL, thread.id);
}

Fetch::~Fetch()
{
    Exit();
    if (recorder.hook)
        UnhookWindowsHookEx(recorder.hook);
    recorder.hook = NULL;
}

std::vector<std::string> Fetch::Texts() const
{
    std::lock_guard<std::mutex> hold(recorder.lock);
    return recorder.texts;
}

std::string Fetch::LastText(const std::string &prefix) const
{
    std::vector<std::string> texts = Texts();
    for (auto t = texts.rbegin(); t != texts.rend(); ++t)
        if (t->compare(0, prefix.size(), prefix) == 0)
            return *t;
    return "";
}

TimeoutSetting::TimeoutSetting(int seconds)
{
    WriteSettings("[Korvex]\r\nInternetTimeout=" + std::to_string(seconds) + "\r\n");
}

TimeoutSetting::~TimeoutSetting()
{
    WriteSettings("");
}

DWORD ExitWithin(Fetch &fetch, DWORD ms)
{
    DWORD code = 0xDEAD;
    if (fetch.thread.handle == NULL || !Join(fetch.thread, &code, ms))
        return 0xDEAD;
    return code;
}

std::string Peer(const char *name)
{
    char value[1024] = "";
    DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    EXPECT_TRUE(length > 0 && length < sizeof value) << name << " is not set: the inet peers did not start";
    return value;
}

std::string WinPath(const std::string &unixPath)
{
    std::string path = "Z:" + unixPath;
    for (char &c : path)
        if (c == '/')
            c = '\\';
    return path;
}

std::string Pattern(size_t size)
{
    std::string unit;
    for (char c = 32; c < 127; c++)
        unit += c;
    unit += '\n';
    std::string text;
    while (text.size() < size)
        text += unit;
    return text.substr(0, size);
}

std::string WinInetText(DWORD error)
{
    char text[512] = "";
    HMODULE wininet = LoadLibraryA("wininet.dll");
    FormatMessageA(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS, wininet, error, 0, text,
                   sizeof text - 1, NULL);
    FreeLibrary(wininet);
    return text;
}

int RefusedPort()
{
    /* Bound but never listening: a connection is refused at once. */
    static SOCKET held = INVALID_SOCKET;
    if (held == INVALID_SOCKET) {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        held = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(held, (sockaddr *)&address, sizeof address);
    }
    sockaddr_in bound = {};
    int size = sizeof bound;
    getsockname(held, (sockaddr *)&bound, &size);
    return ntohs(bound.sin_port);
}

}  // namespace inettest
