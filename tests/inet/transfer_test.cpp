/* What urlget and ftpget share: the transfer on a worker into a new file
 * beside the target, which takes the target's place only when complete. */
#include <gtest/gtest.h>
#include "inettest.h"
#include "korvutil.h"

using namespace korvtest;
using namespace inettest;

static const char oldText[] = "the old file, as it was\r\n";

/* The folder holds the old target and, when something was received, the
 * part as "<target>.part" (checked against the peers' pattern); no other
 * file, no temporary. */
static void ExpectOldTargetAndPart(const std::string &dir, const Tree &before, size_t part,
                                   const std::string &typed)
{
    std::string target = dir + "\\old.bin";
    EXPECT_EQ(ReadFileText(target), oldText) << typed;
    Tree after = Snapshot(dir);
    if (part > 0) {
        EXPECT_EQ(ReadFileText(target + ".part"), Pattern(part)) << typed;
        after.erase("old.bin.part");
    }
    EXPECT_EQ(after, before) << typed;
}

struct FailedCase {
    std::string typed; /* the output file is <dir>\old.bin */
    std::string message; /* how the message begins */
    size_t part; /* bytes kept in old.bin.part */
};

TEST(Inet, AFailedTransferLeavesTheOldFileAsItWas)
{
    std::string dir = FreshDir("inet_failed");
    std::string out = dir + "\\old.bin";
    ASSERT_TRUE(WriteFileText(out, oldText));
    Tree before = Snapshot(dir);
    const std::string http = Peer("KORV_HTTP_URL"), ftp = Peer("KORV_FTP_SERVER"),
                      faults = Peer("KORV_FTP_FAULTS");
    const std::string dead = "127.0.0.1:" + std::to_string(RefusedPort());
    const FailedCase cases[] = {
        { "urlget http://" + dead + "/ " + out,
          "Error opening URL \"http://" + dead + "/\"; error was:\r\n", 0 },
        { "urlget " + http + "/short/10000/5000 " + out,
          "Error reading URL \"" + http +
              "/short/10000/5000\": the server sent 5000 of 10000 bytes and closed "
              "the connection.\r\nWhat was received is in \"" +
              out + ".part\".",
          5000 },
        { "ftpget " + ftp + " korv wrong ten.bin " + out,
          "Error opening connection to \"127.0.0.1\"", 0 },
        { "ftpget " + ftp + " . . nothere.bin " + out, "Error opening file \"nothere.bin\"", 0 },
        { "ftpget " + faults + " . . short.bin " + out,
          "Error reading file \"short.bin\": 5000 of 10000 bytes were received; the server "
          "said:\r\n426 "
          "Connection closed; transfer aborted.\r\nWhat was received is in \"" +
              out + ".part\".",
          5000 },
    };
    for (const FailedCase &c : cases) {
        Fetch fetch(c.typed);
        std::string text = fetch.Message().text;
        EXPECT_EQ(text.rfind(c.message, 0), 0u) << c.typed << "\n" << text;
        EXPECT_EQ(ExitWithin(fetch, 5000), 2u) << c.typed;
        ExpectOldTargetAndPart(dir, before, c.part, c.typed);
        DeleteFileA((out + ".part").c_str());
    }
}

/* Cancel, and the host's close (which cancels every box of the command as
 * the user would), keep what came as the part and nothing else. */
TEST(Inet, CancelAndTheHostsCloseLeaveTheOldFileAsItWas)
{
    std::string dir = FreshDir("inet_cancelled");
    std::string out = dir + "\\old.bin";
    ASSERT_TRUE(WriteFileText(out, oldText));
    Tree before = Snapshot(dir);
    std::string typed = "urlget " + Peer("KORV_HTTP_URL") + "/slow/10485760 " + out;
    for (bool byHost : { false, true }) {
        Fetch fetch(typed);
        HWND box = fetch.CancelBox("urlget");
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return !fetch.LastText("Fetching ").empty(); }));
        if (byHost) {
            EXPECT_EQ(UtilsCancelBoxCancelThread(fetch.thread.id), 1);
        } else {
            ASSERT_TRUE(PressButton(box, "Cancel"));
        }
        EXPECT_EQ(ExitWithin(fetch, 2000), 0u) << byHost;
        std::string part = ReadFileText(out + ".part");
        EXPECT_GT(part.size(), 0u) << byHost;
        ExpectOldTargetAndPart(dir, before, part.size(), typed);
        DeleteFileA((out + ".part").c_str());
    }
}

/* A full disk ends the transfer with a message; the old file stays and the
 * new one goes, so the disk holds what it held. */
TEST(Inet, AFullDiskIsReportedByBothCommands)
{
    char drive[8] = "";
    ASSERT_GT(GetEnvironmentVariableA("KORV_SMALLDISK", drive, sizeof drive), 0u) << "the small disk peer did not start";
    std::string dir = std::string(drive) + "\\inet_full";
    CreateDirectoryA(dir.c_str(), NULL);
    std::string out = dir + "\\old.bin";
    for (bool existing : { false, true }) {
        DeleteFileA(out.c_str());
        if (existing) {
            ASSERT_TRUE(WriteFileText(out, oldText));
        }
        Tree before = Snapshot(dir);
        for (const std::string &typed :
             { "urlget " + Peer("KORV_HTTP_URL") + "/pattern/2097152 " + out,
               "ftpget " + Peer("KORV_FTP_SERVER") + " . . two-mib.bin " + out }) {
            Fetch fetch(typed);
            std::string text = fetch.Message().text;
            EXPECT_EQ(text.rfind("Error writing file \"" + out + "\"; error was:\r\n", 0), 0u)
                << typed << "\n"
                << text;
            EXPECT_EQ(text.find("<unknown error>"), std::string::npos) << text;
            EXPECT_EQ(ExitWithin(fetch, 5000), 2u) << typed;
            EXPECT_EQ(Snapshot(dir), before) << typed;
        }
    }
    DeleteFileA(out.c_str());
    RemoveDirectoryA(dir.c_str());
}
