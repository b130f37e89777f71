/* Every wait of urlget and ftpget on a peer can be ended: Cancel at every
 * stage, the InternetTimeout setting for a silent peer, a limit on
 * redirections, and the server's own reply when it refuses or drops.  The
 * cut-short transfers are in transfer_test.cpp. */
#include <gtest/gtest.h>
#include "inettest.h"

using namespace korvtest;
using namespace inettest;

static std::string Url(const std::string &path)
{
    return Peer("KORV_HTTP_URL") + path;
}

/* Wine's WinINet ends no call in progress, not even when its handle is
 * closed, so these stages end only because the command leaves its worker
 * behind. */
struct StageCase {
    std::string typed;
    const char *title; /* of the cancel box (and the display box) */
    const char *stage; /* a cancel box text that shows the stage, or "box": the display box is up */
};

TEST(InetWaits, CancelEndsTheCommandWithinTwoSecondsAtEveryStage)
{
    std::string out = FreshDir("inet_cancel") + "\\out.bin";
    const std::string faults = Peer("KORV_FTP_FAULTS");
    const StageCase cases[] = {
        { "urlget " + Url("/stall/header") + " " + out, "urlget", "Opening " },
        { "urlget " + Url("/stall/body"), "urlget", "box" },
        { "ftpget " + faults + " stall x ten.bin " + out, "ftpget", "Logging in" },
        { "ftpget " + faults + " . . stall.bin " + out, "ftpget", "Opening file" },
    };
    for (const StageCase &c : cases) {
        Fetch fetch(c.typed);
        HWND box = fetch.CancelBox(c.title);
        ASSERT_NE(box, nullptr) << c.typed;
        bool displayBox = std::string(c.stage) == "box";
        if (displayBox) {
            ASSERT_NE(WaitForWindow("DisplayBoxWClass", NULL, fetch.thread.id), nullptr) << c.typed;
        } else {
            ASSERT_TRUE(WaitUntil([&] { return !fetch.LastText(c.stage).empty(); })) << c.typed;
        }
        ASSERT_TRUE(PressButton(box, "Cancel")) << c.typed;
        if (displayBox) {
            HWND shown = fetch.WaitBox("urlget");
            ASSERT_NE(shown, nullptr) << c.typed;
            PressButton(shown, "OK");
        }
        EXPECT_EQ(ExitWithin(fetch, 2000), 0u) << c.typed;
    }
}

struct SilenceCase {
    std::string typed;
    std::string message; /* how the message begins */
};

TEST(InetWaits, ASilentPeerEndsTheCommandAfterTheTimeOut)
{
    TimeoutSetting timeout(2);
    std::string out = FreshDir("inet_silent") + "\\out.bin";
    const std::string faults = Peer("KORV_FTP_FAULTS");
    const SilenceCase cases[] = {
        { "urlget " + Url("/stall/header") + " " + out,
          "Error opening URL \"" + Url("/stall/header") +
              "\"; error was:\r\nThe server sent nothing for 2 "
              "seconds." },
        { "urlget " + Url("/stall/body") + " " + out,
          "Error reading URL \"" + Url("/stall/body") +
              "\"; error was:\r\nThe server sent nothing for 2 "
              "seconds after " },
        { "ftpget " + faults + " stall x ten.bin " + out,
          "Error opening connection to \"127.0.0.1\"; error was:\r\nThe server sent nothing for 2 "
          "seconds." },
        { "ftpget " + faults + " . . drop.bin " + out,
          "Error opening file \"drop.bin\"; error was:\r\nThe server sent nothing for 2 seconds." },
        { "ftpget " + faults + " . . stall.bin " + out,
          "Error reading file \"stall.bin\"; error was:\r\nThe server sent nothing for 2 seconds "
          "after " },
    };
    for (const SilenceCase &c : cases) {
        DWORD start = GetTickCount();
        Fetch fetch(c.typed);
        MsgBoxInfo message = fetch.Message();
        DWORD took = GetTickCount() - start;
        EXPECT_EQ(message.text.rfind(c.message, 0), 0u) << c.typed << "\n" << message.text;
        EXPECT_GE(took, 1900u) << c.typed;
        EXPECT_LT(took, 5000u) << c.typed;
        EXPECT_EQ(ExitWithin(fetch, 2000), 2u) << c.typed;
    }
}

/* Wine's WinINet would follow a loop without end; urlget stops at ten
 * redirections, with credentials or without. */
TEST(InetWaits, ARedirectLoopStopsAtTheLimitNamingTheLastAddress)
{
    for (const char *credentials : { "", " . korv s3cret" }) {
        Fetch fetch("urlget " + Url("/loop/0") + credentials);
        MsgBoxInfo message = fetch.Message();
        EXPECT_EQ(message.text,
                  "Error opening URL \"" + Url("/loop/0") +
                      "\"; error was:\r\nMore than 10 "
                      "redirections; the last one was to \"" +
                      Url("/loop/11") + "\".")
            << credentials;
        EXPECT_EQ(ExitWithin(fetch, 5000), 2u) << credentials;
    }
}

struct ReplyCase {
    std::string typed;
    std::string message;
};

/* A refused or dropped transfer ends with what the server said. */
TEST(InetWaits, FtpgetReportsTheServersReply)
{
    std::string dir = FreshDir("inet_replies");
    std::string out = dir + "\\out.bin";
    const std::string faults = Peer("KORV_FTP_FAULTS");
    const ReplyCase cases[] = {
        { "ftpget " + faults + " . . refused.bin " + out,
          "Error opening file \"refused.bin\"; error was:\r\n550 refused.bin: permission denied by "
          "the server." },
        { "ftpget " + Peer("KORV_FTP_SERVER") + " . . nothere.bin " + out,
          "Error opening file \"nothere.bin\"; error was:\r\n550 " },
    };
    for (const ReplyCase &c : cases) {
        Fetch fetch(c.typed);
        std::string text = fetch.Message().text;
        EXPECT_EQ(text.rfind(c.message, 0), 0u) << c.typed << "\n" << text;
        EXPECT_EQ(ExitWithin(fetch, 5000), 2u) << c.typed;
    }
    /* A dropped control connection: the system's reason, never "<unknown error>". */
    Fetch dropped("ftpget " + faults + " drop x ten.bin " + out);
    std::string text = dropped.Message().text;
    EXPECT_EQ(text.rfind("Error opening connection to \"127.0.0.1\"; error was:\r\n", 0), 0u)
        << text;
    EXPECT_EQ(text.find("<unknown error>"), std::string::npos) << text;
    EXPECT_EQ(ExitWithin(dropped, 5000), 2u);
}

/* The box's text as the body came: the box keeps each line feed as CR LF. */
static std::string BodyOf(const std::string &boxText)
{
    std::string body;
    for (size_t i = 0; i < boxText.size(); i++)
        if (!(boxText[i] == '\r' && i + 1 < boxText.size() && boxText[i + 1] == '\n'))
            body += boxText[i];
    return body;
}

/* While the body comes, the command's thread serves its windows: the boxes
 * are moved and repainted, and messages that no window of it takes are
 * posted to the thread; none of it stops or reorders the transfer. */
TEST(InetWaits, ATransferGoesOnWhileItsBoxesAreMovedPaintedAndSentOtherMessages)
{
    const size_t size = 200000; /* about a second at the peer's pace */
    Fetch fetch("urlget " + Url("/slow/" + std::to_string(size)));
    HWND box = WaitForWindow("DisplayBoxWClass", NULL, fetch.thread.id);
    ASSERT_NE(box, nullptr);
    HWND cancel = fetch.CancelBox("urlget");
    ASSERT_NE(cancel, nullptr);
    RECT first;
    GetWindowRect(box, &first);
    int rounds = 0;
    for (; IsWindow(cancel) && rounds < 400; rounds++) {
        for (HWND window : { box, cancel }) {
            RECT r;
            GetWindowRect(window, &r);
            SetWindowPos(window, NULL, r.left + 2, r.top + 1, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
            RedrawWindow(window, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        }
        PostThreadMessageA(fetch.thread.id, WM_USER + 1, 0, 0);
        PostThreadMessageA(fetch.thread.id, WM_NULL, 0, 0);
        DWORD_PTR answer;
        ASSERT_NE(SendMessageTimeoutA(box, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &answer), 0)
            << "the display box answers while the body comes (round " << rounds << ")";
        WaitGone(cancel, 20);
    }
    EXPECT_GT(rounds, 5) << "the boxes were moved while the body came";
    HWND shown = fetch.WaitBox("urlget");
    ASSERT_NE(shown, nullptr);
    RECT last;
    GetWindowRect(shown, &last);
    EXPECT_NE(last.left, first.left) << "the moves were served";
    EXPECT_EQ(BodyOf(fetch.BoxText("urlget")), Pattern(size));
    EXPECT_EQ(ExitWithin(fetch, 2000), 0u);
}

/* Cancel, or a WM_QUIT for the command's thread, during a slow body: the
 * transfer ends at once, the box keeps every block read before it, in
 * order, and the quit is passed on, so that the thread's own loop ends. */
TEST(InetWaits, ASlowBodyEndsPromptlyOnCancelOrAQuitKeepingWhatCame)
{
    for (const char *how : { "Cancel", "WM_QUIT" }) {
        Fetch fetch("urlget " + Url("/slow/" + std::to_string(10 * 1024 * 1024)));
        HWND box = WaitForWindow("DisplayBoxWClass", NULL, fetch.thread.id);
        ASSERT_NE(box, nullptr) << how;
        HWND cancel = fetch.CancelBox("urlget");
        ASSERT_NE(cancel, nullptr) << how;
        ASSERT_TRUE(WaitUntil([&] {
            return DisplayBoxText(box).size() > 20000 && !fetch.LastText("Fetching ").empty();
        })) << how;
        DWORD start = GetTickCount();
        if (std::string(how) == "Cancel") {
            ASSERT_TRUE(PressButton(cancel, "Cancel"));
            ASSERT_NE(fetch.WaitBox("urlget"), nullptr);
            EXPECT_LT(GetTickCount() - start, 2000u) << "the box is ready soon after Cancel";
            std::string last = fetch.LastText("Fetching ");
            std::string body = BodyOf(fetch.BoxText("urlget"));
            EXPECT_EQ(body, Pattern(body.size()));
            /* The count is set after its block was handed to the box. */
            unsigned long long counted = std::stoull(last.substr(last.find("\r\n") + 2));
            EXPECT_GE(body.size(), counted) << last;
            EXPECT_EQ(ExitWithin(fetch, 2000), 0u);
        } else {
            ASSERT_NE(PostThreadMessageA(fetch.thread.id, WM_QUIT, 7, 0), 0);
            EXPECT_EQ(ExitWithin(fetch, 2000), 0u) << "the quit ended the transfer and the box's loop";
        }
    }
}
