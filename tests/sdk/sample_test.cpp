/*
 * The sample library of the extension kit: loaded into a real host with
 * load, its command typed into the command box; and the library author's
 * guide, docs/EXTENDING.TXT, held against the sample and the runner.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <fstream>
#include <string>
#include <vector>
#include "hostrun.h"
#include "korvtest.h"
#include "runner.h"

using namespace korvtest;

TEST(SampleLibrary, LoadsIntoARealHostAndItsCommandShowsItsBox)
{
    HostRun host("korvapi.dll");
    ASSERT_TRUE(CopyFileA((BinDir() + "\\hello.dll").c_str(), (host.dir + "\\hello.dll").c_str(), FALSE));
    ASSERT_TRUE(host.Start(""));
    host.Enter("load hello.dll");
    EXPECT_EQ(host.AnswerMessage().text, "Library hello.dll loaded.");
    host.Enter("hello -c3 Ada");
    HWND box = WaitForWindow("DisplayBoxWClass", "Korvex Hello");
    ASSERT_NE(box, (HWND)NULL);
    EXPECT_TRUE(WaitUntil([&] { return DisplayBoxText(box) == "1: Hello, Ada!\r\n2: Hello, Ada!\r\n3: Hello, Ada!\r\n"; }))
        << DisplayBoxText(box);
    EXPECT_TRUE(PressButton(box, "OK"));
    EXPECT_TRUE(WaitGone(box));
    EXPECT_TRUE(host.Close());
}

/* A path of the source tree as Wine reaches it. */
static std::string SourcePath(const std::string &unixPath)
{
    std::string path = "Z:" + unixPath;
    for (char &c : path)
        if (c == '/')
            c = '\\';
    return path;
}

static std::vector<std::string> FileLines(const std::string &path)
{
    return SplitLines(ReadFileText(path));
}

/* Every block of the guide,
 *
 *     > korvrun hello.dll "hello -?"      what the runner prints, or
 *     > sample/hello.def                  lines that the sample's file holds,
 *     | ...
 *
 * is what the sample really does and holds. */
TEST(ExtendingGuide, EveryBlockIsWhatTheSampleShowsAndHolds)
{
    std::vector<std::string> guide = FileLines(SourcePath(KORV_EXTENDING_SOURCE));
    ASSERT_FALSE(guide.empty());
    int runs = 0, quotes = 0;
    for (size_t i = 0; i < guide.size(); i++) {
        if (guide[i].rfind("    > ", 0) != 0)
            continue;
        std::string head = guide[i].substr(6);
        std::vector<std::string> body;
        for (size_t j = i + 1; j < guide.size() && guide[j].rfind("    |", 0) == 0; j++)
            body.push_back(guide[j].size() > 6 ? guide[j].substr(6) : "");
        if (head.rfind("korvrun ", 0) == 0) {
            RunnerResult run = RunRunner(head.substr(8));
            ASSERT_TRUE(run.ended) << head;
            EXPECT_EQ(SplitLines(run.output), body) << head;
            runs++;
        } else {
            std::vector<std::string> file = FileLines(SourcePath(std::string(KORV_SAMPLE_SOURCE) + "/../" + head));
            ASSERT_FALSE(file.empty()) << head << " is not a file of the kit";
            bool found = false;
            for (size_t at = 0; !found && at + body.size() <= file.size(); at++)
                found = std::equal(body.begin(), body.end(), file.begin() + at);
            EXPECT_TRUE(found) << head << " does not hold the lines the guide quotes";
            quotes++;
        }
    }
    EXPECT_GT(runs, 0);
    EXPECT_GT(quotes, 0);
}
