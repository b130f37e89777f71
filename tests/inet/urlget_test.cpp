#include <gtest/gtest.h>
#include "inettest.h"

using namespace korvtest;
using namespace inettest;

static std::string Url(const std::string &path)
{
    return Peer("KORV_HTTP_URL") + path;
}

struct ModeCase {
    const char *switches;
    const char *expected;
};

TEST(Urlget, WritesTheBodyAsBinaryOrWithLineFeedsAsCrLf)
{
    const ModeCase cases[] = {
        { "", "line one\nline two\n" },
        { "-a ", "line one\r\nline two\r\n" },
        { "-A ", "line one\r\nline two\r\n" },
    };
    std::string dir = FreshDir("urlget_modes");
    for (const ModeCase &c : cases) {
        std::string out = dir + "\\text.txt";
        Fetch fetch(std::string("urlget ") + c.switches + Url("/text.txt") + " " + out);
        EXPECT_EQ(fetch.Exit(), 0u) << c.switches;
        EXPECT_EQ(ReadFileText(out), c.expected) << c.switches;
        EXPECT_EQ(fetch.LastText("Fetching "),
                  "Fetching " + Url("/text.txt") + "\r\n18 of 18 bytes read");
    }
}

TEST(Urlget, TheCancelBoxTellsEachStep)
{
    std::string out = FreshDir("urlget_steps") + "\\text.txt";
    Fetch fetch("urlget " + Url("/text.txt") + " " + out);
    EXPECT_EQ(fetch.Exit(), 0u);
    std::string opening = "Opening " + Url("/text.txt");
    EXPECT_EQ(
        fetch.Texts(),
        (std::vector<std::string>{ "urlget", opening, opening + "\r\nInitialising Internet library",
                                   opening + "\r\nOpening URL",
                                   "Fetching " + Url("/text.txt") + "\r\n18 of 18 bytes read" }));
}

/* Each 4 KiB block goes to the box as a text of its own, so the box shows
 * every block up to its first NUL; the file gets every byte. */
TEST(Urlget, ADisplayBoxShowsEachBlockUpToItsFirstNul)
{
    Fetch shown("urlget " + Url("/nul.bin"));
    EXPECT_EQ(shown.BoxText("urlget"), "first blocksecond block");
    EXPECT_EQ(shown.Exit(), 0u);

    std::string out = FreshDir("urlget_nul") + "\\zeros.bin";
    Fetch written("urlget " + Url("/nul.bin") + " " + out);
    EXPECT_EQ(written.Exit(), 0u);
    std::string bytes = ReadFileText(out);
    ASSERT_EQ(bytes.size(), 4096u + 23u);
    EXPECT_EQ(bytes.substr(0, 18), std::string("first block\0hidden", 18));
    EXPECT_EQ(bytes.substr(4096), std::string("second block\0hidden too", 23));
}

struct AuthCase {
    const char *operands;   /* after the URL */
    const char *body;       /* what the box or the file holds */
    bool refused; /* a 401, which a message names */
};

TEST(Urlget, BasicAuthorisationOnlyWithUserAndPassword)
{
    std::string dir = FreshDir("urlget_auth");
    std::string out = dir + "\\secret.txt";
    const AuthCase cases[] = {
        { " . korv s3cret", "welcome korv", false },
        { " . korv wrong", "credentials needed", true },
        { "", "credentials needed", true },
        /* A user name without a password is ignored. */
        { " OUT korv", "credentials needed", true },
        { " OUT korv s3cret", "welcome korv\n", false },
    };
    for (const AuthCase &c : cases) {
        std::string operands = c.operands;
        bool toFile = operands.find(" OUT") == 0;
        if (toFile)
            operands.replace(0, 4, " " + out);
        Fetch fetch("urlget " + Url("/auth/secret.txt") + operands);
        if (c.refused) {
            EXPECT_EQ(fetch.Message().text.rfind("The server answered \"401 Unauthorized\" for \"" +
                                                     Url("/auth/secret.txt") +
                                                     "\"; the page it sent is ",
                                                 0),
                      0u)
                << c.operands;
        }
        std::string body = toFile ? "" : fetch.BoxText("urlget");
        EXPECT_EQ(fetch.Exit(), 0u) << c.operands;
        if (toFile)
            body = ReadFileText(out);
        EXPECT_EQ(body.find(c.body), 0u) << c.operands << ": " << body;
    }
}

TEST(Urlget, SendsItsAgentAcceptAndAuthorisationHeaders)
{
    std::string dir = FreshDir("urlget_headers");
    Fetch plain("urlget " + Url("/headers") + " " + dir + "\\plain.txt korv");
    EXPECT_EQ(plain.Exit(), 0u);
    std::string headers = ReadFileText(dir + "\\plain.txt");
    EXPECT_NE(headers.find("User-Agent: QelInternet\n"), std::string::npos) << headers;
    EXPECT_NE(headers.find("Accept: *.*\n"), std::string::npos) << headers;
    EXPECT_EQ(headers.find("Authorization"), std::string::npos) << headers;

    Fetch authorised("urlget " + Url("/headers") + " " + dir + "\\auth.txt Aladdin sesame");
    EXPECT_EQ(authorised.Exit(), 0u);
    headers = ReadFileText(dir + "\\auth.txt");
    EXPECT_NE(headers.find("Authorization: basic QWxhZGRpbjpzZXNhbWU=\n"), std::string::npos) << headers;
}

/* The page of an error status is kept as it came, and a message names the
 * status. */
TEST(Urlget, AnErrorStatusBodyIsWrittenAsItComesAndItsStatusShown)
{
    std::string out = FreshDir("urlget_404") + "\\missing.txt";
    Fetch fetch("urlget " + Url("/missing") + " " + out);
    EXPECT_EQ(fetch.Message().text,
              "The server answered \"404 Not Found\" for \"" + Url("/missing") +
                  "\"; the page it sent is in \"" + out + "\".");
    EXPECT_EQ(fetch.Exit(), 0u);
    EXPECT_EQ(ReadFileText(out), "no such page\n");

    Fetch shown("urlget " + Url("/missing"));
    EXPECT_EQ(shown.Message().text,
              "The server answered \"404 Not Found\" for \"" + Url("/missing") +
                  "\"; the page it sent is shown.");
    EXPECT_EQ(shown.BoxText("urlget"), "no such page\n");
    EXPECT_EQ(shown.Exit(), 0u);
}

/* Of a body whose length the server announced, the cancel box counts the
 * bytes read of that length. */
TEST(Urlget, TheCancelBoxShowsTheBytesOfTheAnnouncedLength)
{
    std::string out = FreshDir("urlget_length") + "\\slow.bin";
    Fetch fetch("urlget " + Url("/slow/600000") + " " + out);
    HWND box = fetch.CancelBox("urlget");
    ASSERT_NE(box, nullptr);
    if (WaitUntil([&] { return !fetch.LastText("Fetching ").empty(); }))
        Screenshot("urlget_cancel_box_length", box);
    EXPECT_EQ(fetch.Exit(), 0u);
    std::vector<std::string> counts;
    for (const std::string &t : fetch.Texts())
        if (t.rfind("Fetching ", 0) == 0)
            counts.push_back(t.substr(t.find("\r\n") + 2));
    ASSERT_GE(counts.size(), 2u) << "a count while the body comes, and the last";
    EXPECT_EQ(counts.back(), "600000 of 600000 bytes read");
    for (const std::string &count : counts)
        EXPECT_NE(count.find(" of 600000 bytes read"), std::string::npos) << count;
}

TEST(Urlget, GoesThroughAProxyAndReportsADeadOne)
{
    std::string out = FreshDir("urlget_proxy") + "\\headers.txt";
    Fetch proxied("urlget -p" + Peer("KORV_HTTP_PROXY") + " " + Url("/headers") + " " + out);
    EXPECT_EQ(proxied.Exit(), 0u);
    EXPECT_NE(ReadFileText(out).find("Via: 1.1 tinyproxy"), std::string::npos) << ReadFileText(out);

    std::string dead = "127.0.0.1:" + std::to_string(RefusedPort());
    Fetch refused("urlget -p" + dead + " " + Url("/headers") + " " + out);
    MsgBoxInfo message = refused.Message();
    EXPECT_EQ(message.text, "Error opening URL \"" + Url("/headers") + "\"; error was:\r\n" + WinInetText(12029));
    EXPECT_EQ(refused.Exit(), 2u);
}

/* Wine's WinINet takes an empty proxy name as no proxy at all. */
TEST(Urlget, AProxySwitchWithoutANameStillFetches)
{
    std::string out = FreshDir("urlget_emptyproxy") + "\\headers.txt";
    Fetch fetch("urlget -p " + Url("/headers") + " " + out);
    EXPECT_EQ(fetch.Exit(), 0u);
    EXPECT_NE(ReadFileText(out).find("User-Agent: QelInternet"), std::string::npos) << ReadFileText(out);
}

TEST(Urlget, ARefusedConnectionShowsWinInetsOwnText)
{
    std::string url = "http://127.0.0.1:" + std::to_string(RefusedPort()) + "/";
    Fetch fetch("urlget " + url);
    MsgBoxInfo message = fetch.Message();
    EXPECT_EQ(message.caption, "Korvex Internet");
    EXPECT_EQ(message.icon, "warning");
    ASSERT_FALSE(WinInetText(12029).empty());
    EXPECT_EQ(message.text, "Error opening URL \"" + url + "\"; error was:\r\n" + WinInetText(12029));
    EXPECT_EQ(fetch.Exit(), 2u);
    EXPECT_EQ(WaitForWindow("#32770", "urlget", 0, 0), nullptr) << "the cancel box is gone";
}

/* What came is kept under a name that says it is incomplete. */
TEST(Urlget, CancelEndsTheFetchAndKeepsThePartWritten)
{
    const size_t size = 10 * 1024 * 1024;     /* served at 200 KiB a second */
    std::string out = FreshDir("urlget_cancel") + "\\slow.bin";
    Fetch fetch("urlget " + Url("/slow/" + std::to_string(size)) + " " + out);
    HWND box = fetch.CancelBox("urlget");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return !fetch.LastText("Fetching ").empty(); }));
    Screenshot("urlget_cancel_box", box);
    ASSERT_TRUE(PressButton(box, "Cancel"));
    EXPECT_EQ(fetch.Exit(), 0u);
    EXPECT_FALSE(Exists(out));
    std::string part = ReadFileText(out + ".part");
    EXPECT_GT(part.size(), 0u);
    EXPECT_LT(part.size(), size);
    EXPECT_EQ(part, Pattern(part.size()));
}

struct RefusalCase {
    const char *typed;
    const char *message;
    DWORD exit;
};

TEST(Urlget, SwitchAndArgumentRefusals)
{
    const RefusalCase cases[] = {
        { "urlget -x http://h/", "Command urlget: Unknown flag X.", 1 },
        { "urlget", "Command urlget requires from 1 to 4 arguments.", 1 },
        { "urlget a b c d e", "Command urlget requires from 1 to 4 arguments.", 1 },
        { "urlget http://h/ . korv "
          "ppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppp"
          "pppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppp",
          "Command urlget: The user name and password may be at most 164 characters together.", 1 },
    };
    for (const RefusalCase &c : cases) {
        Fetch fetch(c.typed);
        EXPECT_EQ(fetch.Message().text, c.message) << c.typed;
        EXPECT_EQ(fetch.Exit(), c.exit) << c.typed;
    }
    Fetch usage("urlget -? -x");
    EXPECT_EQ(usage.Message().text.rfind("Syntax: urlget [-a -p<proxy>] <url> [<output file>] "
                                          "[<username> <password>]\r\n\r\n", 0), 0u);
    EXPECT_EQ(usage.Exit(), 0u);
}

TEST(Urlget, AnOutputFileThatCannotBeOpenedIsReported)
{
    std::string out = FreshDir("urlget_nofile") + "\\no\\such\\dir.txt";
    Fetch fetch("urlget " + Url("/text.txt") + " " + out);
    MsgBoxInfo message = fetch.Message();
    EXPECT_EQ(message.text.rfind("Error opening file \"" + out + "\"; error was:\r\n", 0), 0u) << message.text;
    EXPECT_EQ(message.text.find("<unknown error>"), std::string::npos) << message.text;
    EXPECT_EQ(fetch.Exit(), 2u);
}

/* Neither the password operand nor one inside the URL appears in any
 * window of the command: its titles, cancel box texts and messages. */
TEST(Urlget, ThePasswordIsNeverShown)
{
    int refused = RefusedPort();
    std::string url = "http://korv:urlsecret@127.0.0.1:" + std::to_string(refused) + "/";
    Fetch failing("urlget " + url + " . korv argsecret");
    MsgBoxInfo message = failing.Message();
    EXPECT_EQ(message.text.rfind("Error opening URL \"http://korv:****@127.0.0.1:", 0), 0u) << message.text;
    EXPECT_EQ(failing.Exit(), 2u);
    std::vector<std::string> texts = failing.Texts();
    texts.push_back(message.text);

    Fetch working("urlget " + Url("/auth/secret.txt") + " . korv s3cret");
    HWND box = NULL;
    ASSERT_TRUE(WaitUntil([&] { return (box = WaitForWindow("DisplayBoxWClass", NULL, working.thread.id, 0)) != NULL; }));
    texts.push_back(WindowText(box));
    EXPECT_NE(working.BoxText("urlget").find("welcome korv"), std::string::npos);
    EXPECT_EQ(working.Exit(), 0u);
    for (const std::string &t : working.Texts())
        texts.push_back(t);
    ASSERT_GT(texts.size(), 4u);
    for (const std::string &t : texts) {
        for (const char *secret : { "urlsecret", "argsecret", "s3cret" })
            EXPECT_EQ(t.find(secret), std::string::npos) << t;
    }
}

struct RedirectCase {
    const char *host;
    bool credentialsFollow;
};

/* The credentials go with a redirection only to the host they were given
 * for. */
TEST(Urlget, CredentialsFollowARedirectionOnlyToTheSameHost)
{
    std::string dir = FreshDir("urlget_redirect");
    const RedirectCase cases[] = { { "127.0.0.1", true }, { "localhost", false } };
    for (const RedirectCase &c : cases) {
        std::string out = dir + "\\" + c.host + ".txt";
        Fetch fetch("urlget " + Url(std::string("/redirect/") + c.host + "/headers") + " " + out + " korv s3cret");
        EXPECT_EQ(fetch.Exit(), 0u) << c.host;
        std::string headers = ReadFileText(out);
        EXPECT_NE(headers.find("User-Agent: QelInternet"), std::string::npos) << c.host << "\n" << headers;
        EXPECT_EQ(headers.find("Authorization: basic a29ydjpzM2NyZXQ=") != std::string::npos, c.credentialsFollow)
            << c.host << "\n" << headers;
    }
}
