/*
 * Runs ftpget command lines against a local FTP server and a local proxy and checks what the user
 * sees and what lands on disk. A Fetch starts the typed line; the tests take its message first,
 * then its exit code, and then look at the output file, the texts of the cancel box or the proxy's
 * log. The peers' addresses come from Peer under KORV_ names. Output goes to a fresh directory per
 * test, so that a file found there comes from that test.
 */
#include <gtest/gtest.h>
#include "inettest.h"

using namespace korvtest;
using namespace inettest;

/* The FTP server as "127.0.0.1:<port>"; ftpget takes the port from the name. */
static std::string Server()
{
    return Peer("KORV_FTP_SERVER");
}

// The proxy test expects this name in the password that ftpget makes up. GetUserNameA reads the
// buffer size from size and writes the length back to it.
static std::string WindowsUser()
{
    char name[256] = "";
    DWORD size = sizeof name;
    GetUserNameA(name, &size);
    return name;
}

/* ftpget says what it did: the bytes, the remote file and the local one. */
static void ExpectReceived(Fetch &fetch, const std::string &input, const std::string &output,
                           size_t bytes)
{
    // Takes the message from the fetch, so call it once for each run and before Exit.
    MsgBoxInfo message = fetch.Message();
    EXPECT_EQ(message.text,
              std::to_string(bytes) + " bytes of \"" + input + "\" were written to \"" + output +
                  "\".");
    EXPECT_EQ(message.icon, "information");
}

struct LoginCase {
    const char *id;
    const char *password;
};

TEST(Ftpget, FetchesAFileAnonymouslyOrAsAUserWithItsProgress)
{
    // "." and an empty id both mean an anonymous login. The id is quoted in the command line, so
    // an empty one still counts as an argument; the password is not quoted and must not be empty
    // here.
    const LoginCase cases[] = { { ".", "." }, { "", "x" }, { "korv", "ftppass" } };
    std::string out = FreshDir("ftpget_logins") + "\\ten.bin";
    for (const LoginCase &c : cases) {
        // The three logins share one output name, and a file left by the login before would hide a
        // fetch that wrote nothing.
        DeleteFileA(out.c_str());
        Fetch fetch("ftpget " + Server() + " \"" + c.id + "\" " + c.password + " ten.bin " + out);
        ExpectReceived(fetch, "ten.bin", out, 10000);
        EXPECT_EQ(fetch.Exit(), 0u) << c.id;
        EXPECT_EQ(ReadFileText(out), Pattern(10000)) << c.id;
        // The last progress text must show the full count, not one from the middle of the
        // transfer.
        EXPECT_EQ(fetch.LastText("Reading "), "Reading ten.bin\r\n10000 bytes read") << c.id;
        EXPECT_EQ(fetch.LastText("Logging in"), "Logging in to 127.0.0.1") << c.id;
    }
}

TEST(Ftpget, TheCancelBoxTellsEachStep)
{
    std::string out = FreshDir("ftpget_steps") + "\\ten.bin";
    Fetch fetch("ftpget " + Server() + " . . ten.bin " + out);
    ExpectReceived(fetch, "ten.bin", out, 10000);
    EXPECT_EQ(fetch.Exit(), 0u);
    // The whole list is compared, so an extra, missing or swapped step fails as well as a wrong
    // text.
    EXPECT_EQ(fetch.Texts(), (std::vector<std::string>{ "ftpget", "", "Opening 127.0.0.1", "Logging in to 127.0.0.1",
                                                        "Opening file ten.bin",
                                                        "Reading ten.bin\r\n10000 bytes read" }));
}

TEST(Ftpget, TheOutputNameIsTheInputNameWithItsDirectory)
{
    std::string dir = FreshDir("ftpget_samename");
    CreateDirectoryA((dir + "\\pub").c_str(), NULL);
    // Set before the Fetch, because the relative output name is resolved against the directory
    // that ftpget starts in. The pub directory is made beforehand; the failure table below expects
    // an error for an output directory that does not exist.
    SetCurrentDirectoryA(dir.c_str());
    Fetch fetch("ftpget " + Server() + " . . pub/readme.txt");
    // The output name keeps the forward slash as typed. The 8 bytes are "read me" and its line
    // feed.
    ExpectReceived(fetch, "pub/readme.txt", "pub/readme.txt", 8);
    EXPECT_EQ(fetch.Exit(), 0u);
    EXPECT_EQ(ReadFileText(dir + "\\pub\\readme.txt"), "read me\n");
}

/* The proxy is told the real server in the login name; an empty password
 * becomes the Windows login name and "@".  Wine's WinINet opens an FTP
 * connection itself whatever proxy the session names, so the connection
 * reaches the user@host proxy as it would reach any FTP server. */
TEST(Ftpget, LogsInThroughAUserAtHostProxy)
{
    std::string out = FreshDir("ftpget_proxy") + "\\ten.bin";
    std::string log = WinPath(Peer("KORV_FTP_PROXY_LOG"));
    // The log is compared whole, so logins from earlier tests have to go first.
    DeleteFileA(log.c_str());
    std::string proxy = Peer("KORV_FTP_PROXY");
    Fetch fetch("ftpget -p" + proxy + " " + Server() + " . . ten.bin " + out);
    ExpectReceived(fetch, "ten.bin", out, 10000);
    EXPECT_EQ(fetch.Exit(), 0u);
    EXPECT_EQ(ReadFileText(out), Pattern(10000));
    // The server's port is part of the login name, since it is the proxy that must connect there.
    // The "." typed as the password counts as empty and becomes the Windows login name and "@".
    EXPECT_EQ(ReadFileText(log), "USER anonymous@" + Server() + "\nPASS " + WindowsUser() + "@\n");
    // The text names the real server with its port but the proxy without one.
    EXPECT_EQ(fetch.LastText("Logging in"), "Logging in to anonymous@" + Server() + " via proxy 127.0.0.1");

    /* A given password goes to the proxy as it is. */
    DeleteFileA(log.c_str());
    // The switch is typed as -P this time; both letter cases must work.
    Fetch user("ftpget -P" + proxy + " " + Server() + " korv ftppass ten.bin " + out);
    ExpectReceived(user, "ten.bin", out, 10000);
    EXPECT_EQ(user.Exit(), 0u);
    EXPECT_EQ(ReadFileText(log), "USER korv@" + Server() + "\nPASS ftppass\n");
}

/* -p without a name keeps the server and login; the port comes from the
 * server's name here, since 1555 may be taken on a shared machine. */
TEST(Ftpget, ProxySwitchWithoutANameKeepsServerAndLogin)
{
    std::string out = FreshDir("ftpget_noproxy") + "\\ten.bin";
    Fetch fetch("ftpget -p " + Server() + " korv ftppass ten.bin " + out);
    ExpectReceived(fetch, "ten.bin", out, 10000);
    EXPECT_EQ(fetch.Exit(), 0u);
    EXPECT_EQ(ReadFileText(out), Pattern(10000));
    // The login stays plain "korv", without "@" and the server, though the text still speaks of a
    // proxy.
    EXPECT_EQ(fetch.LastText("Logging in"), "Logging in to korv via proxy 127.0.0.1");
}

// The message is only the beginning of the expected text; exit is the code ftpget must end with.
struct FailureCase {
    std::string typed;
    std::string message;
    DWORD exit;
};

TEST(Ftpget, FailuresAreReportedWithTheirTexts)
{
    std::string dir = FreshDir("ftpget_fail");
    std::string out = dir + "\\out.bin";
    // The first three fail at the remote file, the login and the connection, the next two at the
    // switches, and the last at the local file, whose directory does not exist. In "-p -x" the
    // word after a bare -p is read as another switch and not as the proxy's name.
    const FailureCase cases[] = {
        { "ftpget " + Server() + " . . nothere.bin " + out,
          "Error opening file \"nothere.bin\"; error was:\r\n550 ", 2 },
        { "ftpget " + Server() + " korv wrong ten.bin " + out,
          "Error opening connection to \"127.0.0.1\"; error was:\r\n" + WinInetText(12015), 2 },
        { "ftpget 127.0.0.1:" + std::to_string(RefusedPort()) + " . . ten.bin " + out,
          "Error opening connection to \"127.0.0.1\"; error was:\r\n" + WinInetText(12029), 2 },
        { "ftpget -a h id pw f", "Unknown flag \"-a\"\n", 2 },
        { "ftpget -p -x h id pw f", "Unknown flag \"-x\"\n", 2 },
        { "ftpget " + Server() + " . . ten.bin " + dir + "\\no\\dir.bin",
          "Error opening file \"" + dir + "\\no\\dir.bin\"; error was:\r\n", 2 },
    };
    for (const FailureCase &c : cases) {
        Fetch fetch(c.typed);
        std::string text = fetch.Message().text;
        // rfind from position 0 matches only at the start, so the server's or the system's own
        // wording after the known part may vary.
        EXPECT_EQ(text.rfind(c.message, 0), 0u) << c.typed << "\n" << text;
        EXPECT_EQ(fetch.Exit(), c.exit) << c.typed;
    }
    /* No failure leaves an output file behind. */
    EXPECT_FALSE(Exists(out));
}

TEST(Ftpget, UsageTextForDashQuestionMarkAndTooFewArguments)
{
    // Asking for help ends with 0, also after another switch; leaving out arguments shows the same
    // text but ends with 2. "h id pw" lacks the input file.
    const struct { const char *typed; DWORD exit; } cases[] = {
        { "ftpget -?", 0 }, { "ftpget -p -? h", 0 }, { "ftpget h id pw", 2 }, { "ftpget", 2 },
    };
    for (const auto &c : cases) {
        Fetch fetch(c.typed);
        MsgBoxInfo message = fetch.Message();
        EXPECT_EQ(message.text.rfind("Syntax: ftpget [-p<proxy>] <server> <id> <password> <input> [<output>]"
                                     "\r\n\r\nThis command will log on", 0), 0u) << c.typed;
        EXPECT_NE(message.text.find("for\r\nanonymous FTP."), std::string::npos) << c.typed;
        EXPECT_EQ(message.caption, "Korvex Internet");
        EXPECT_EQ(fetch.Exit(), c.exit) << c.typed;
    }
}

TEST(Ftpget, ThePasswordIsNeverShown)
{
    std::string dir = FreshDir("ftpget_secret");
    std::vector<std::string> texts;
    // One run succeeds, one fails after the login and one goes through the proxy, where the login
    // text is built differently. The password is the same in all three, so one search covers them.
    for (const std::string &typed : {
             "ftpget " + Server() + " korv ftppass ten.bin " + dir + "\\a.bin",
             "ftpget " + Server() + " korv ftppass nothere.bin " + dir + "\\b.bin",
             "ftpget -p" + Peer("KORV_FTP_PROXY") + " " + Server() + " korv ftppass ten.bin " + dir + "\\c.bin" }) {
        Fetch fetch(typed);
        texts.push_back(fetch.Message().text);
        // Only the run that asks for nothere.bin fails, so 2 is expected there and 0 for the other
        // two.
        EXPECT_EQ(fetch.Exit(), typed.find("nothere") != std::string::npos ? 2u : 0u) << typed;
        for (const std::string &t : fetch.Texts())
            texts.push_back(t);
    }
    // Three of the texts are the final messages, so more than three must come from the cancel
    // boxes. Without this the search below could pass because hardly any text was collected.
    ASSERT_GT(texts.size(), 6u);
    for (const std::string &t : texts)
        EXPECT_EQ(t.find("ftppass"), std::string::npos) << t;
}
