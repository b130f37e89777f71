/*
 * Helpers shared by the LPR tests: they answer a command's message box, write the settings that
 * name the server, and work out the port, folder, host and user values a test compares with. The
 * peers' ports and folders come from environment variables. What the scripted server received is
 * read back from files named after the queue.
 */
#include <winsock2.h>
#include <stdlib.h>
#include "lprtest.h"

using namespace korvtest;

namespace lprtest {

std::string Lpr::Alert()
{
    HWND box = WaitForWindow("#32770", "LPR", thread.id);
    if (box == NULL)
        return "<no LPR box>";
    /* The system's message box: the text is the static control that has one. */
    std::string text;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (ClassName(child) == "Static" && !WindowText(child).empty())
            text = WindowText(child);
    // The text is copied by now, since the controls are destroyed with the box.
    PressButton(box, "OK");
    // Without this wait a following call could find the same box again.
    WaitGone(box);
    return text;
}

void UseServerPort(int port, int timeout)
{
    std::string settings = "[Korvex]\r\nLpdPort=" + std::to_string(port) + "\r\n";
    if (timeout != 0)
        settings += "LpdTimeout=" + std::to_string(timeout) + "\r\n";
    WriteSettings(settings);
}

int PeerPort(const char *variable)
{
    char text[32] = "";
    GetEnvironmentVariableA(variable, text, sizeof text);
    // An unset variable leaves the text empty, which atoi turns into 0.
    return atoi(text);
}

std::string PeerDir(const char *variable)
{
    char text[MAX_PATH] = "";
    GetEnvironmentVariableA(variable, text, sizeof text);
    // For example, /tmp/spool becomes Z:\tmp\spool.
    std::string dir = std::string("Z:") + text;
    for (char &c : dir)
        if (c == '/')
            c = '\\';
    return dir;
}

int ClosedPort()
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    // The address has port 0, so the system picks a free port and getsockname tells which. The
    // socket is closed without ever listening, so a connection to that port is refused unless
    // another program takes it meanwhile.
    bind(s, (sockaddr *)&address, sizeof address);
    getsockname(s, (sockaddr *)&address, &length);
    closesocket(s);
    WSACleanup();
    return ntohs(address.sin_port);
}

std::string Received(const std::string &queue)
{
    return ReadFileText(PeerDir("KORV_LPD_SCRIPT_DIR") + "\\" + queue + ".bin");
}

int ReceivedFromPort(const std::string &queue)
{
    return atoi(ReadFileText(PeerDir("KORV_LPD_SCRIPT_DIR") + "\\" + queue + ".port").c_str());
}

std::string HostName()
{
    WSADATA data;
    WSAStartup(MAKEWORD(1, 1), &data);
    char name[256] = "";
    gethostname(name, sizeof name);
    WSACleanup();
    // A host name of 40 characters is compared by its first 30.
    return std::string(name).substr(0, 30);
}

std::string UserName()
{
    char name[257] = "";
    DWORD size = sizeof name;
    GetUserNameA(name, &size);
    return std::string(name).substr(0, 62);
}

}  // namespace lprtest
