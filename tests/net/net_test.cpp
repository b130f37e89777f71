#include <gtest/gtest.h>
#include "command.h"
#include <winnetwk.h>

using namespace korvtest;

// The three types have the signatures of WNetAddConnection2A, WNetCancelConnectionA and
// WNetGetConnectionA. In the add call the password comes before the user, the reverse of the order
// in which netconnect takes them.
typedef DWORD (WINAPI *AddConnection)(NETRESOURCEA *resource, LPCSTR password, LPCSTR user, DWORD flags);
typedef DWORD (WINAPI *CancelConnection)(LPCSTR device, BOOL force);
typedef DWORD (WINAPI *GetConnection)(LPCSTR device, LPSTR remote, LPDWORD length);
// The order here, add, cancel, get, is the order in which SetUp passes the functions.
typedef void (WINAPI *WNetSeam)(AddConnection add, CancelConnection cancel, GetConnection get);

// The caption for usage texts, unknown flags, arguments that are too long and all results of the
// calls. A wrong number of arguments or an empty required argument comes under "Korvex" instead.
static const char kCaption[] = "Korvex Net";

/* The system's text of an error number, as the commands show it. */
static std::string SystemText(DWORD code)
{
    char text[256];
    // System messages normally end in CR LF, and the fallback for an unknown code ends the same
    // way, so expected texts add no line end of their own after this one. IGNORE_INSERTS is needed
    // because no arguments are passed for messages that contain %1 and the like.
    if (FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, code, 0, text,
                       sizeof text, NULL) == 0)
        return "System error " + std::to_string(code) + ".\r\n";
    return text;
}

static Command Net(const std::string &typed)
{
    return Command("korvnet.dll", typed);
}

class NetMessages : public testing::TestWithParam<MessageCase> {};

/* Usage texts, switches and argument checks end the command before any
 * WNet call; so do arguments longer than the commands' buffers. */
TEST_P(NetMessages, ShowTheTextAndEndTheCommand)
{
    CheckMessageCase("korvnet.dll", GetParam());
}

// Usage ends with 0, every refusal with 1. A flag is shown in upper case however it was typed, and
// -? is answered even when the required arguments are absent. The lengths go just past each limit:
// 64 characters against 63 and 128 against 127, while the service is 4 + 61 = 65 characters.
INSTANTIATE_TEST_SUITE_P(Net, NetMessages, testing::Values(
    MessageCase{ "netconnect -?", kCaption, "netconnect <device> <service> [<userid>] [<password>]", 0 },
    MessageCase{ "netdisconnect -? z:", kCaption, "netdisconnect <device>", 0 },
    MessageCase{ "NETGETCONNECTION -?", kCaption, "netgetconnection <device>", 0 },
    MessageCase{ "netconnect -x z: \\\\s\\x", kCaption, "Command NetConnect: Unknown flag X.", 1 },
    MessageCase{ "netdisconnect -q", kCaption, "Command NetDisconnect: Unknown flag Q.", 1 },
    MessageCase{ "netgetconnection -1 z:", kCaption, "Command NetGetConnection: Unknown flag 1.", 1 },
    MessageCase{ "netconnect z:", "Korvex", "Command NetConnect requires from 2 to 4 arguments.", 1 },
    MessageCase{ "netconnect z: \\\\s\\x u p more", "Korvex",
                    "Command NetConnect requires from 2 to 4 arguments.", 1 },
    MessageCase{ "netdisconnect", "Korvex", "Command NetDisconnect requires 1 arguments.", 1 },
    MessageCase{ "netgetconnection z: y:", "Korvex", "Command NetGetConnection requires 1 arguments.", 1 },
    MessageCase{ "netconnect \"\" \\\\s\\x", "Korvex", "Command NetConnect: argument 1 may not be a null string.", 1 },
    MessageCase{ "netconnect z: \"\"", "Korvex", "Command NetConnect: argument 2 may not be a null string.", 1 },
    MessageCase{ "netdisconnect \"\"", "Korvex", "Command NetDisconnect: argument 1 may not be a null string.", 1 },
    MessageCase{ "netconnect z: \\\\s\\" + std::string(61, 'x'), kCaption,
                    "Command NetConnect: argument 2 may not be longer than 63 characters.", 1 },
    MessageCase{ "netconnect " + std::string(64, 'd') + " \\\\s\\x", kCaption,
                    "Command NetConnect: argument 1 may not be longer than 63 characters.", 1 },
    MessageCase{ "netconnect z: \\\\s\\x " + std::string(64, 'u'), kCaption,
                    "Command NetConnect: argument 3 may not be longer than 63 characters.", 1 },
    /* The password itself is never shown. */
    MessageCase{ "netconnect z: \\\\s\\x user " + std::string(64, 'p'), kCaption,
                    "Command NetConnect: argument 4 may not be longer than 63 characters.", 1 },
    MessageCase{ "netgetconnection " + std::string(128, 'd'), kCaption,
                    "Command NetGetConnection: argument 1 may not be longer than 127 characters.", 1 }),
    CaseName);

/* Wine has no network provider: its WNet calls fail with ERROR_NO_NETWORK
 * (and leave the thread's last error as it was), and a device that is no
 * connection gives ERROR_NOT_CONNECTED.  Wine refuses a drive letter that
 * has no drive and a printer port that is not redirected with
 * ERROR_BAD_DEVICE, Windows with ERROR_NOT_CONNECTED, which is what the
 * command says for every device that can be redirected. */
TEST(NetSystem, TheRealCallsFailWithTheSystemsTexts)
{
    const struct {
        const char *typed;
        std::string text;
    } cases[] = {
        { "netconnect z: \\\\server\\share", "Cannot connect Z: to \\\\server\\share.  The error was:\r\n" +
                                                 SystemText(ERROR_NO_NETWORK) },
        { "netconnect lpt2: \\\\server\\Printer alice s3cret",
          "Cannot connect LPT2: to \\\\server\\Printer.  The error was:\r\n" + SystemText(ERROR_NO_NETWORK) },
        { "netdisconnect z:", "Cannot disconnect Z:.  The error was:\r\n" + SystemText(ERROR_NO_NETWORK) },
        { "netgetconnection z:", SystemText(ERROR_NOT_CONNECTED) },
        { "netgetconnection lpt1:", SystemText(ERROR_NOT_CONNECTED) },
        { "netgetconnection f:", SystemText(ERROR_NOT_CONNECTED) },
        { "netgetconnection com3", SystemText(ERROR_NOT_CONNECTED) },
        { "netgetconnection ff:", SystemText(ERROR_BAD_DEVICE) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        Command command = Net(c.typed);
        MsgBoxInfo info = command.Message();
        EXPECT_EQ(info.caption, kCaption);
        EXPECT_EQ(info.text, c.text);
        EXPECT_EQ(command.Exit(), 1u);
    }
}

/* What the commands asked of the WNet calls, and what those answer. */
static struct {
    // One entry for each call, in the order made. It grows until a test clears it or SetUp resets
    // the whole record.
    std::vector<std::string> calls;
    // cancelResult answers a cancel without force and forcedResult one with force, so a test can
    // refuse the first attempt and let the second succeed.
    DWORD cancelResult, forcedResult, addResult, getResult;
    // The name handed back by Seam_Get, used only while getResult is NO_ERROR.
    std::string remote;
} wnet;

static DWORD WINAPI Seam_Cancel(LPCSTR device, BOOL force)
{
    wnet.calls.push_back(std::string(force ? "force " : "cancel ") + device);
    // Clearing the last error makes sure that a command which asked GetLastError instead of using
    // the returned code would show the wrong text and fail the test.
    SetLastError(NO_ERROR);
    return force ? wnet.forcedResult : wnet.cancelResult;
}

// Keeps a null pointer and an empty string apart in the record: the first is written as null, the
// second as a pair of quotes.
static std::string Text(const char *text)
{
    return text ? "\"" + std::string(text) + "\"" : "null";
}

// Writes every field of the resource that it checks into one line. AddCall builds the expected
// line in the same format, so the two must be changed together, down to the spaces.
static DWORD WINAPI Seam_Add(NETRESOURCEA *r, LPCSTR password, LPCSTR user, DWORD flags)
{
    wnet.calls.push_back("add scope=" + std::to_string(r->dwScope) + " type=" + std::to_string(r->dwType) +
                         " display=" + std::to_string(r->dwDisplayType) + " usage=" +
                         std::to_string(r->dwUsage) + " local=" + Text(r->lpLocalName) + " remote=" +
                         Text(r->lpRemoteName) + " comment=" + Text(r->lpComment) + " provider=" +
                         Text(r->lpProvider) + " password=" + Text(password) + " user=" + Text(user) +
                         " flags=" + std::to_string(flags));
    /* As Wine does: the code is returned, the last error left alone. */
    SetLastError(NO_ERROR);
    return wnet.addResult;
}

static DWORD WINAPI Seam_Get(LPCSTR device, LPSTR remote, LPDWORD length)
{
    // The length is recorded as it came in, which shows the size of the buffer the command offers.
    wnet.calls.push_back("get " + std::string(device) + " " + std::to_string(*length));
    // lstrcpynA counts the ending null in the length, so a buffer of 128 takes 127 characters. On
    // failure the buffer is left untouched.
    if (wnet.getResult == NO_ERROR)
        lstrcpynA(remote, wnet.remote.c_str(), (int)*length);
    return wnet.getResult;
}

/* The seam of korvnet.def: exported by ordinal only. */
static const int kWNetSeamOrdinal = 2;

/* No typed word reaches the seam: neither its name nor the export name
 * that the host forms from a typed word finds it; its ordinal does. */
TEST(NetSeamExport, IsReachedByOrdinalOnly)
{
    HMODULE module = LoadLibraryA("korvnet.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_NE(GetProcAddress(module, MAKEINTRESOURCEA(kWNetSeamOrdinal)), nullptr);
    EXPECT_EQ(GetProcAddress(module, "NetWNetSeam"), nullptr);
    EXPECT_EQ(GetProcAddress(module, "Netwnetseam"), nullptr);
}

class NetSeam : public testing::Test {
protected:
    void SetUp() override
    {
        wnet = {};
        wnet.cancelResult = ERROR_NOT_CONNECTED;
        seam = (WNetSeam)(void *)GetProcAddress(LoadLibraryA("korvnet.dll"), MAKEINTRESOURCEA(kWNetSeamOrdinal));
        ASSERT_NE(seam, nullptr);
        seam(Seam_Add, Seam_Cancel, Seam_Get);
    }
    void TearDown() override
    {
        if (seam)
            seam(NULL, NULL, NULL);
    }
    WNetSeam seam = nullptr;
};

// Only these four values differ between the tests; the other fields are the same for every
// connection.
static std::string AddCall(const char *local, const char *remote, const char *password, const char *user)
{
    return std::string("add scope=2 type=0 display=3 usage=1 local=") + Text(local) + " remote=" +
           Text(remote) + " comment=\"Korvex\" provider=null password=" + Text(password) +
           " user=" + Text(user) + " flags=0";
}

/* The device is upper-cased, the service passed as typed; a missing user
 * name and password are empty strings, never null.  An old connection
 * without open files is replaced without a word. */
TEST_F(NetSeam, NetconnectDescribesTheShareAndReportsItConnected)
{
    const struct {
        const char *typed;
        DWORD cancelResult;
        const char *text;
        std::string add;
    } cases[] = {
        { "netconnect z: \\\\server\\Share", ERROR_NOT_CONNECTED, "Z: connected to \\\\server\\Share.",
          AddCall("Z:", "\\\\server\\Share", "", "") },
        { "netconnect lpt2: \\\\srv\\Printer alice", NO_ERROR, "LPT2: connected to \\\\srv\\Printer.",
          AddCall("LPT2:", "\\\\srv\\Printer", "", "alice") },
        { "netconnect q: \\\\srv\\x \"\" s3cret", NO_ERROR, "Q: connected to \\\\srv\\x.",
          AddCall("Q:", "\\\\srv\\x", "s3cret", "") },
        { "NetConnect y: \\\\srv\\x bob \"pass word\"", ERROR_NO_NETWORK, "Y: connected to \\\\srv\\x.",
          AddCall("Y:", "\\\\srv\\x", "pass word", "bob") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        wnet.calls.clear();
        wnet.cancelResult = c.cancelResult;
        Command command = Net(c.typed);
        MsgBoxInfo info = command.Message();
        EXPECT_EQ(info.caption, kCaption);
        EXPECT_EQ(info.text, c.text);
        EXPECT_EQ(command.Exit(), 0u);
        std::string device = c.add.substr(c.add.find("local=\"") + 7);
        device = device.substr(0, device.find('"'));
        EXPECT_EQ(wnet.calls, std::vector<std::string>({ "cancel " + device, c.add }));
    }
}

/* A refused connection is reported with the text of the code that the
 * call returned, although the last error says nothing. */
TEST_F(NetSeam, FailuresAreJudgedFromTheReturnedCode)
{
    wnet.addResult = ERROR_LOGON_FAILURE;
    Command connect = Net("netconnect z: \\\\server\\share bob wrong");
    EXPECT_EQ(connect.Message().text,
              "Cannot connect Z: to \\\\server\\share.  The error was:\r\n" + SystemText(ERROR_LOGON_FAILURE));
    EXPECT_EQ(connect.Exit(), 1u);
    wnet.cancelResult = ERROR_ACCESS_DENIED;
    Command disconnect = Net("netdisconnect z:");
    EXPECT_EQ(disconnect.Message().text, "Cannot disconnect Z:.  The error was:\r\n" + SystemText(ERROR_ACCESS_DENIED));
    EXPECT_EQ(disconnect.Exit(), 1u);
    wnet.getResult = ERROR_MORE_DATA;
    Command get = Net("netgetconnection z:");
    EXPECT_EQ(get.Message().text, SystemText(ERROR_MORE_DATA));
    EXPECT_EQ(get.Exit(), 1u);
}

TEST_F(NetSeam, NetdisconnectAndNetgetconnectionReportTheirSuccess)
{
    wnet.cancelResult = NO_ERROR;
    Command disconnect = Net("netdisconnect z:");
    EXPECT_EQ(disconnect.Message().text, "Z: disconnected.");
    EXPECT_EQ(disconnect.Exit(), 0u);
    wnet.remote = "\\\\server\\" + std::string(118, 's');
    Command get = Net("netgetconnection lpt1:");
    EXPECT_EQ(get.Message().text, "Device LPT1: is redirected to " + wnet.remote + ".");
    EXPECT_EQ(get.Exit(), 0u);
    EXPECT_EQ(wnet.calls, std::vector<std::string>({ "cancel Z:", "get LPT1: 128" }));
}

/* A device that can be redirected but is not is "not connected", however
 * the system refuses it; another name keeps the system's answer. */
TEST_F(NetSeam, NetgetconnectionOfAnUnconnectedDeviceSaysSo)
{
    const struct {
        const char *typed;
        DWORD shown;
    } cases[] = {
        { "netgetconnection f:", ERROR_NOT_CONNECTED },
        { "netgetconnection LPT2:", ERROR_NOT_CONNECTED },
        { "netgetconnection com10", ERROR_NOT_CONNECTED },
        { "netgetconnection fg:", ERROR_BAD_DEVICE },
        { "netgetconnection lpt0:", ERROR_BAD_DEVICE },
        { "netgetconnection prn", ERROR_BAD_DEVICE },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        wnet.getResult = ERROR_BAD_DEVICE;
        Command command = Net(c.typed);
        EXPECT_EQ(command.Message().text, SystemText(c.shown));
        EXPECT_EQ(command.Exit(), 1u);
    }
}

/* Open files on the connection: the question, then No ends the command
 * with nothing more, Yes forces the cancel and the command goes on. */
TEST_F(NetSeam, OpenFilesAskBeforeTheConnectionIsBroken)
{
    const std::string question =
        SystemText(ERROR_OPEN_FILES) + "\r\nDo you want to break the connection anyway?";
    const struct {
        const char *typed;
        const char *answer;
        DWORD forcedResult;
        std::vector<std::string> messages;
        DWORD exit;
        std::vector<std::string> calls;
    } cases[] = {
        { "netdisconnect z:", "No", NO_ERROR, {}, 1, { "cancel Z:" } },
        { "netdisconnect z:", "Yes", NO_ERROR, { "Z: disconnected." }, 0, { "cancel Z:", "force Z:" } },
        { "netdisconnect z:", "Yes", ERROR_DEVICE_IN_USE,
          { "Cannot disconnect Z:.  The error was:\r\n" + SystemText(ERROR_DEVICE_IN_USE) }, 1,
          { "cancel Z:", "force Z:" } },
        { "netconnect z: \\\\srv\\x", "No", NO_ERROR, {}, 1, { "cancel Z:" } },
        { "netconnect z: \\\\srv\\x", "Yes", NO_ERROR, { "Z: connected to \\\\srv\\x." }, 0,
          { "cancel Z:", "force Z:", AddCall("Z:", "\\\\srv\\x", "", "") } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + c.answer);
        wnet.calls.clear();
        wnet.cancelResult = ERROR_OPEN_FILES;
        wnet.forcedResult = c.forcedResult;
        Command command = Net(c.typed);
        MsgBoxInfo asked = command.Message(c.answer);
        EXPECT_EQ(asked.caption, kCaption);
        EXPECT_EQ(asked.text, question);
        EXPECT_EQ(asked.icon, "warning");
        EXPECT_EQ(asked.buttons, std::vector<std::string>({ "Yes", "No" }));
        for (const std::string &message : c.messages)
            EXPECT_EQ(command.Message().text, message);
        EXPECT_EQ(command.Exit(), c.exit);
        EXPECT_EQ(wnet.calls, c.calls);
    }
}
