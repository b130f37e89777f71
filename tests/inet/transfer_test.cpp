/* What urlget and ftpget share: the transfer on a worker into a file. */
#include <gtest/gtest.h>
#include "inettest.h"

using namespace korvtest;
using namespace apitest;
using namespace inettest;

/* A full disk ends the transfer with a message instead of a short file
 * reported as done; what was written stays. */
TEST(Inet, AFullDiskIsReportedByBothCommands)
{
    char drive[8] = "";
    ASSERT_GT(GetEnvironmentVariableA("KORV_SMALLDISK", drive, sizeof drive), 0u) << "the small disk peer did not start";
    std::string full = std::string(drive) + "\\full.bin";
    for (const std::string &typed : { "urlget " + Peer("KORV_HTTP_URL") + "/pattern/2097152 " + full,
                                      "ftpget " + Peer("KORV_FTP_SERVER") + " . . two-mib.bin " + full }) {
        DeleteFileA(full.c_str());
        Fetch fetch(typed);
        std::string text = fetch.Message().text;
        EXPECT_EQ(text.rfind("Error writing file \"" + full + "\"; error was:\r\n", 0), 0u) << typed << "\n" << text;
        EXPECT_EQ(text.find("<unknown error>"), std::string::npos) << text;
        EXPECT_EQ(fetch.Exit(), 2u) << typed;
        std::string part = ReadFileText(full);
        EXPECT_EQ(part, Pattern(part.size())) << typed;
    }
    DeleteFileA(full.c_str());
}
