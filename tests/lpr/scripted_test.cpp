/* The client against the scripted LPD server: the bytes it sends, what it
 * makes of refusals and odd replies, and its reserved local ports. */
#include <gtest/gtest.h>
#include <winsock2.h>
#include "lprtest.h"

using namespace korvtest;
using namespace lprtest;

static const char server[] = "127.0.0.1";

static std::string Byte(char c)
{
    return std::string(1, c);
}

class LpdClientScripted : public testing::Test {
protected:
    void SetUp() override
    {
        int port = PeerPort("KORV_LPD_SCRIPT_PORT");
        ASSERT_NE(port, 0) << "the scripted LPD server is not running";
        UseServerPort(port);
    }
};

/* The job number sent: the three digits after "cfA". */
static std::string SentJob(const std::string &received)
{
    size_t at = received.find(" cfA");
    return at == std::string::npos ? "" : received.substr(at + 4, 3);
}

/* Whole seconds since the system started, modulo 1000, at some moment
 * from before to after. */
static bool JobNumberBetween(const std::string &job, DWORD before, DWORD after)
{
    for (DWORD t = before - before % 1000; t <= after; t += 1000) {
        char text[8];
        wsprintfA(text, "%03u", (unsigned)((t / 1000) % 1000));
        if (job == text)
            return true;
    }
    return false;
}

class LprFraming : public LpdClientScripted {};

/* The receive-job command, the control file of exactly four lines (the N
 * line cut to 131 characters, the file still read by its full path), then
 * the data file announced by its size, each part ended by one 0 byte. */
TEST_F(LprFraming, SendsFourControlLinesThenTheDataFromAReservedPort)
{
    const struct {
        const char *queue;
        std::string name;
        std::string data;
    } cases[] = {
        { "accept-empty", "empty.txt", "" },
        { "accept-bytes", "bytes.bin", std::string("line one\r\nline two\n\0\xff\x02 end", 24) },
        { "accept-long-path", std::string(180, 'n') + ".txt", "from a long path" },
    };
    std::string dir = FreshDir("lpr_framing");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.queue);
        std::string path = Path(dir, c.name);
        ASSERT_TRUE(WriteFileText(path, c.data));
        DWORD before = GetTickCount();
        Lpr command(std::string("lpr ") + server + " " + c.queue + " " + path);
        MsgBoxInfo delivered = command.Message();
        EXPECT_EQ(command.Exit(), 0u);
        DWORD after = GetTickCount();

        std::string received = Received(c.queue);
        std::string job = SentJob(received);
        /* The delivered job is told as information: its number and size. */
        EXPECT_EQ(delivered.text, "Job " + job + " sent to " + c.queue + " on " + server + ": " +
                                      std::to_string(c.data.size()) + " bytes.");
        EXPECT_EQ(delivered.caption, "Korvex Lpr");
        EXPECT_EQ(delivered.icon, "information");
        EXPECT_TRUE(JobNumberBetween(job, before, after)) << job;
        std::string host = HostName();
        std::string control = "H" + host + "\nP" + UserName() + "\nN" + path.substr(0, 131) +
                              "\nldfA" + job + host + "\n";
        std::string expected = Byte(2) + c.queue + "\n" +
                               Byte(2) + std::to_string(control.size()) + " cfA" + job + host + "\n" +
                               control + Byte(0) +
                               Byte(3) + std::to_string(c.data.size()) + " dfA" + job + host + "\n" +
                               c.data + Byte(0);
        EXPECT_EQ(received, expected);
        int port = ReceivedFromPort(c.queue);
        EXPECT_GE(port, 721);
        EXPECT_LE(port, 731);
    }
}

class LprRefusals : public LpdClientScripted {};

/* How far a job got: the control file announced, sent, the data file
 * announced, sent. */
static int StepsSent(const std::string &received)
{
    return (received.find(" cfA") != std::string::npos) + (received.find("\nP") != std::string::npos) +
           (received.find(" dfA") != std::string::npos) + (received.find("refused data") != std::string::npos);
}

/* A refusal or an early close at each step ends the job there with its
 * message in the "LPR" box; lpr still ends with 0. */
TEST_F(LprRefusals, EndTheJobAtTheStepWithItsMessage)
{
    const struct {
        const char *queue;
        const char *message;
        int steps;
    } cases[] = {
        { "nak-job", "The server 127.0.0.1 rejected the print connection", 0 },
        { "close-early", "Failed to send the control file to the server", 0 },
        { "nak-control", "Failed to send the control file to the server", 1 },
        { "nak-control-end", "Failed to send the control file to the server", 2 },
        { "nak-data", "Failed to send the data file to the server", 3 },
        { "nak-data-end", "Failed to send the data file to the server", 4 },
    };
    std::string path = Path(FreshDir("lpr_refusals"), "refused.txt");
    WriteFileText(path, "refused data");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.queue);
        Lpr command(std::string("lpr ") + server + " " + c.queue + " " + path);
        EXPECT_EQ(command.Alert(), c.message);
        EXPECT_EQ(command.Exit(), 0u);
        std::string received = Received(c.queue);
        std::string first = Byte(2) + c.queue + "\n";
        EXPECT_EQ(received.compare(0, first.size(), first), 0) << received;
        EXPECT_EQ(StepsSent(received), c.steps) << received;
    }
}

class LpqReplies : public LpdClientScripted {};

/* Reply lines are read a byte at a time and shown each followed by CR LF:
 * 255 bytes make a line, CR is data, a last line without LF is kept. */
TEST_F(LpqReplies, AreShownLineByLineUnderTheHeader)
{
    const struct {
        const char *switches;
        const char *queue;
        char command;
        std::string shown;
    } cases[] = {
        { "", "long-line", 3,
          std::string(255, 'x') + "\r\n" + std::string(255, 'x') + "\r\n" + std::string(90, 'x') + "\r\n" },
        { "", "crlf", 3, "first line\r\r\nsecond line\r\r\n" },
        { "", "last-no-lf", 3, "first\r\nlast without a line feed\r\n" },
        { "", "empty", 3, "" },
        { "", "short-q", 3, "short-q: short listing\r\n" },
        { "-l -L ", "long-q", 4, "long-q: long listing\r\n" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.queue);
        Lpr command(std::string("lpq ") + c.switches + server + " " + c.queue);
        std::string text = command.BoxText("LPR");
        EXPECT_EQ(text, std::string("LPQ ") + server + " " + c.queue + "\r\n\r\n" + c.shown);
        EXPECT_EQ(command.Exit(), 0u);
        EXPECT_EQ(Received(c.queue), Byte(c.command) + c.queue + "\n");
    }
}

/* A reply beyond the 32,768 bytes of the reply text is cut at a whole line
 * and says so; nothing is stored beyond the buffer. */
TEST_F(LpqReplies, LongerThanTheReplyBufferIsCutAndSaysSo)
{
    Lpr command(std::string("lpq ") + server + " huge");
    std::string text = command.BoxText("LPR");
    EXPECT_EQ(command.Exit(), 0u);
    std::string header = std::string("LPQ ") + server + " huge\r\n\r\n";
    ASSERT_EQ(text.compare(0, header.size(), header), 0);
    std::string reply = text.substr(header.size());
    EXPECT_LT(reply.size(), 32768u);
    const std::string note = "(The reply is longer than 32768 bytes: the rest is not shown.)\r\n";
    ASSERT_GT(reply.size(), note.size());
    EXPECT_EQ(reply.substr(reply.size() - note.size()), note);
    size_t lines = (reply.size() - note.size()) / 61;
    EXPECT_EQ(lines * 61, reply.size() - note.size());
    EXPECT_GT(lines, 500u);
    char last[16];
    wsprintfA(last, "line %04u ", (unsigned)(lines - 1));
    EXPECT_EQ(reply.substr((lines - 1) * 61, 10), last);
}

class LprmRequests : public LpdClientScripted {};

/* The job number is read as a signed decimal, the rest ignored; the user's
 * own login name goes with it, and the server's words are shown. */
TEST_F(LprmRequests, SendTheJobNumberAndShowTheServersWords)
{
    const struct {
        const char *typed;
        const char *sent;
    } cases[] = { { "12abc", "12" }, { "-5", "-5" }, { "+8", "8" }, { "99999999999", "2147483647" } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        Lpr command(std::string("lprm ") + server + " rm-q " + c.typed);
        std::string text = command.BoxText("LPRM");
        EXPECT_EQ(text, std::string("LPRM ") + server + " rm-q " + c.sent + "\r\n\r\n" +
                        "Delete job " + c.sent + " message sent\r\n\r\n" + "rm-q: removal requested\r\n");
        EXPECT_EQ(command.Exit(), 0u);
        EXPECT_EQ(Received("rm-q"), Byte(5) + "rm-q " + UserName() + " " + c.sent + "\n");
    }
}

TEST_F(LpdClientScripted, LprOfAFileThatCannotBeOpenedConnectsToNothing)
{
    std::string path = Path(FreshDir("lpr_missing"), "none.txt");
    Lpr command(std::string("lpr ") + server + " missing-file " + path);
    EXPECT_EQ(command.Alert(), "Cannot open the file " + path);
    EXPECT_EQ(command.Exit(), 0u);
    EXPECT_EQ(Received("missing-file"), "");
}

/* Nothing listens: all eleven local ports are tried, then the one message
 * with the system's reason on a line of its own; lpq and lprm end with 1
 * and show no display box. */
TEST(LpdClientUnreachable, EveryCommandShowsAllPortsBusy)
{
    UseServerPort(ClosedPort());
    std::string path = Path(FreshDir("lpr_unreachable"), "file.txt");
    WriteFileText(path, "data");
    const struct {
        std::string typed;
        DWORD exit;
    } cases[] = {
        { std::string("lpr ") + server + " q " + path, 0 },
        { std::string("lpq -l ") + server + " q", 1 },
        { std::string("lprm ") + server + " q 3", 1 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        Lpr command(c.typed);
        EXPECT_EQ(command.Alert(), std::string("Cannot connect to ") + server +
                                       ", all ports are busy\nThe attempt to connect was forcefully rejected.");
        EXPECT_EQ(command.Exit(), c.exit);
    }
}

/* Sockets of the test that hold reserved ports on the address the client
 * binds to (the local host name's first address). */
struct HeldPorts {
    std::vector<SOCKET> sockets;
    HeldPorts(int first, int last)
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        char name[256] = "";
        gethostname(name, sizeof name);
        hostent *host = gethostbyname(name);
        for (int port = first; host && port <= last; port++) {
            SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address = {};
            address.sin_family = AF_INET;
            memcpy(&address.sin_addr, host->h_addr_list[0], 4);
            address.sin_port = htons((u_short)port);
            /* Another run may hold the port already: then it is held all the same. */
            if (bind(s, (sockaddr *)&address, sizeof address) == 0 && listen(s, 1) == 0)
                sockets.push_back(s);
            else
                closesocket(s);
        }
    }
    ~HeldPorts()
    {
        for (SOCKET s : sockets)
            closesocket(s);
        WSACleanup();
    }
};

TEST_F(LpdClientScripted, LprMovesOnFromAReservedPortThatIsHeld)
{
    std::string path = Path(FreshDir("lpr_ports"), "file.txt");
    WriteFileText(path, "data");
    HeldPorts held(721, 721);
    Lpr command(std::string("lpr ") + server + " accept-port " + path);
    command.Message();
    EXPECT_EQ(command.Exit(), 0u);
    int port = ReceivedFromPort("accept-port");
    EXPECT_GE(port, 722);
    EXPECT_LE(port, 731);
}

TEST_F(LpdClientScripted, LpqWithEveryReservedPortHeldShowsAllPortsBusy)
{
    HeldPorts held(721, 731);
    Lpr command(std::string("lpq ") + server + " held-q");
    EXPECT_EQ(command.Alert(), std::string("Cannot connect to ") + server +
                                   ", all ports are busy\nThe specified address is already in use.");
    EXPECT_EQ(command.Exit(), 1u);
    EXPECT_EQ(Received("held-q"), "");
}

/* The scripted server with a time-out of the test's choosing, and a file
 * for lpr to send. */
class LpdSilentServer : public testing::Test {
protected:
    std::string path;
    void UseTimeout(int seconds)
    {
        int port = PeerPort("KORV_LPD_SCRIPT_PORT");
        ASSERT_NE(port, 0) << "the scripted LPD server is not running";
        UseServerPort(port, seconds);
        path = Path(FreshDir("lpr_silent"), "file.txt");
        WriteFileText(path, "data");
    }
};

/* A server that falls silent: each command ends on its own after the
 * time-out of the settings, lpq and lprm showing what came with a note,
 * lpr its step's message with the reason. */
TEST_F(LpdSilentServer, EndsEveryCommandAfterTheTimeOut)
{
    UseTimeout(2);
    const std::string note = "(The server stopped answering for 2 seconds.)\r\n";
    const struct {
        std::string typed;
        const char *title;      /* of the display box; null for lpr's message */
        std::string shown;
    } cases[] = {
        { std::string("lpq ") + server + " stall-line", "LPR",
          std::string("LPQ ") + server + " stall-line\r\n\r\na line without an end\r\n" + note },
        { std::string("lpq -l ") + server + " silent", "LPR",
          std::string("LPQ ") + server + " silent\r\n\r\n" + note },
        { std::string("lprm ") + server + " stall-line 4", "LPRM",
          std::string("LPRM ") + server + " stall-line 4\r\n\r\nDelete job 4 message sent\r\n\r\n" +
              "a line without an end\r\n" + note },
        { std::string("lpr ") + server + " silent " + path, nullptr,
          std::string("The server ") + server +
              " rejected the print connection\nThe server did not answer for 2 seconds." },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        DWORD start = GetTickCount();
        Lpr command(c.typed);
        std::string shown = c.title ? command.BoxText(c.title) : command.Alert();
        DWORD elapsed = GetTickCount() - start;
        EXPECT_EQ(shown, c.shown);
        EXPECT_GE(elapsed, 1900u);
        EXPECT_LT(elapsed, 8000u);
        EXPECT_EQ(command.Exit(), 0u);
    }
}

/* While a command waits for a silent server its cancel box is up; Cancel
 * ends the command at once with nothing more shown. */
TEST_F(LpdSilentServer, CancelEndsTheWaitAtOnce)
{
    UseTimeout(600);
    const struct {
        std::string typed;
        const char *title;
        DWORD exit;
    } cases[] = {
        { std::string("lpr ") + server + " silent " + path, "lpr", 0 },
        { std::string("lpq ") + server + " stall-line", "lpq", 1 },
        { std::string("lprm ") + server + " silent 7", "lprm", 1 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        Lpr command(c.typed);
        HWND box = NULL;
        ASSERT_TRUE(WaitUntil([&] { return (box = command.CancelBox(c.title)) != NULL; }));
        DWORD start = GetTickCount();
        PressButton(box, "Cancel");
        EXPECT_EQ(command.Exit(), c.exit);
        EXPECT_LT(GetTickCount() - start, 2000u);
        EXPECT_EQ(WaitForMsgBox(command.thread.id, 0), (HWND)NULL);
    }
}
