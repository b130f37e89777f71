/* The client against LPRng's lpd, which takes connections from the
 * reserved ports only: a job printed, a job kept, listed and removed. */
#include <gtest/gtest.h>
#include "lprtest.h"

using namespace korvtest;
using namespace lprtest;

static const char server[] = "127.0.0.1";

class LprRealServer : public testing::Test {
protected:
    std::string spool;

    void SetUp() override
    {
        int port = PeerPort("KORV_LPD_PORT");
        ASSERT_NE(port, 0) << "the LPD server is not running";
        UseServerPort(port);
        spool = PeerDir("KORV_LPD_DIR");
    }
};

/* A file of every byte value, so that nothing on the way may change one. */
static std::string EveryByte(size_t size)
{
    std::string data(size, '\0');
    for (size_t i = 0; i < size; i++)
        data[i] = (char)(i * 7 + i / 256);
    return data;
}

/* The names in a folder that begin with the prefix. */
static std::vector<std::string> Names(const std::string &dir, const std::string &prefix)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA find;
    HANDLE h = FindFirstFileA((dir + "\\" + prefix + "*").c_str(), &find);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do
        names.push_back(find.cFileName);
    while (FindNextFileA(h, &find));
    FindClose(h);
    return names;
}

/* A line of a text whose lines end in LF. */
static bool HasLfLine(const std::string &text, const std::string &line)
{
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

TEST_F(LprRealServer, PrintsTheFileByteForByte)
{
    std::string data = EveryByte(100000);
    std::string path = Path(FreshDir("lpr_real_print"), "every-byte.bin");
    ASSERT_TRUE(WriteFileText(path, data));
    std::string out = spool + "\\raw.out";
    size_t before = ReadFileText(out).size();

    Lpr command(std::string("lpr ") + server + " raw " + path);
    MsgBoxInfo delivered = command.Message();
    EXPECT_EQ(delivered.text.substr(0, 4), "Job ") << delivered.text;
    EXPECT_NE(delivered.text.find(" sent to raw on 127.0.0.1: 100000 bytes."), std::string::npos)
        << delivered.text;
    EXPECT_EQ(command.Exit(), 0u);
    /* The server prints on its own time. */
    EXPECT_TRUE(WaitUntil([&] { return ReadFileText(out).size() >= before + data.size(); }));
    EXPECT_EQ(ReadFileText(out).substr(before), data);
}

/* On the stopped queue the job stays: lpq and lpq -l list it by the job
 * number of its file names, lprm removes it for its own user. */
TEST_F(LprRealServer, AJobIsListedThenRemoved)
{
    std::string data = "a job to be listed and removed\r\n";
    std::string path = Path(FreshDir("lpr_real_hold"), "held.txt");
    ASSERT_TRUE(WriteFileText(path, data));
    std::string queueDir = spool + "\\spool\\hold";
    std::string host = HostName();

    Lpr lpr(std::string("lpr ") + server + " hold " + path);
    lpr.Message();
    ASSERT_EQ(lpr.Exit(), 0u);
    std::vector<std::string> dataFiles = Names(queueDir, "dfA");
    ASSERT_EQ(dataFiles.size(), 1u);
    const std::string &dataFile = dataFiles[0];
    std::string job = dataFile.substr(3, 3);
    EXPECT_EQ(dataFile, "dfA" + job + host);
    EXPECT_EQ(ReadFileText(Path(queueDir, dataFile)), data);
    /* What the server made of the control file's four lines. */
    std::string stored = ReadFileText(Path(queueDir, "hfA" + job));
    EXPECT_TRUE(HasLfLine(stored, "H=" + host)) << stored;
    EXPECT_TRUE(HasLfLine(stored, "P=" + UserName())) << stored;
    /* LPRng keeps the N line with forward slashes. */
    std::string slashed = path;
    for (char &c : slashed)
        if (c == '\\')
            c = '/';
    EXPECT_TRUE(HasLfLine(stored, "filenames=" + slashed)) << stored;

    Lpr lpq(std::string("lpq ") + server + " hold");
    std::string listing = lpq.BoxText("LPR");
    EXPECT_EQ(lpq.Exit(), 0u);
    std::string header = std::string("LPQ ") + server + " hold\r\n\r\n";
    EXPECT_EQ(listing.compare(0, header.size(), header), 0) << listing;
    EXPECT_NE(listing.find("hold@"), std::string::npos) << listing;
    EXPECT_NE(listing.find(" 1 job"), std::string::npos) << listing;

    Lpr lpqLong(std::string("lpq -l ") + server + " hold");
    std::string table = lpqLong.BoxText("LPR");
    EXPECT_EQ(lpqLong.Exit(), 0u);
    EXPECT_NE(table.find("Rank"), std::string::npos) << table;
    EXPECT_NE(table.find(UserName() + "@"), std::string::npos) << table;
    EXPECT_NE(table.find(" " + std::to_string(atoi(job.c_str())) + " "), std::string::npos) << table;
    EXPECT_NE(table.find(slashed.substr(0, 20)), std::string::npos) << table;

    Lpr lprm(std::string("lprm ") + server + " hold " + job);
    std::string removal = lprm.BoxText("LPRM");
    EXPECT_EQ(lprm.Exit(), 0u);
    std::string top = std::string("LPRM ") + server + " hold " + std::to_string(atoi(job.c_str())) +
                      "\r\n\r\nDelete job " + std::to_string(atoi(job.c_str())) + " message sent\r\n\r\n";
    EXPECT_EQ(removal.compare(0, top.size(), top), 0) << removal;
    EXPECT_NE(removal.find("dequeued"), std::string::npos) << removal;
    EXPECT_TRUE(WaitUntil([&] { return Names(queueDir, "dfA").empty(); }));
}
