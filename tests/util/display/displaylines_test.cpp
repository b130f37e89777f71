#include "displaytest.h"

/* ---- Lines added one by one, read from another process ---- */

/* The box of a peer that adds lines is ready once the peer has enabled it
 * and waits in it. */
static bool OkEnabled(HWND box)
{
    HWND ok = FindChild(box, "Button", "OK");
    return ok != NULL && IsWindowEnabled(ok);
}

struct LinesCase {
    const char *name;
    size_t width;       /* characters of each line before its CR LF */
    size_t fit;         /* lines the box takes */
};

static void PrintTo(const LinesCase &c, std::ostream *os)
{
    *os << c.name;
}

class DisplayBoxLines : public testing::TestWithParam<LinesCase> {};

TEST_P(DisplayBoxLines, EveryLineUpToTheLimitIsInAndTheOneThatWouldPassItIsRefused)
{
    const LinesCase &c = GetParam();
    WriteSettings("");
    PeerProcess peer(("lines " + std::to_string(c.width) + " 0").c_str());
    ASSERT_NE(peer.box, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return OkEnabled(peer.box); }));
    std::string expected = Block(c.fit, c.width), shown = DisplayBoxText(peer.box);
    EXPECT_EQ(shown.size(), expected.size());
    EXPECT_TRUE(shown == expected) << "every line, in order, and nothing else";
    EXPECT_EQ(peer.CloseWithOk(), (DWORD)c.fit) << "the lines the box took";
}

INSTANTIATE_TEST_SUITE_P(Table, DisplayBoxLines, testing::Values(
    /* 4,096 lines of 64 characters are exactly the limit. */
    LinesCase{ "TheLastLineReachesTheLimit", 62, 4096 },
    /* 4,032 lines of 65 leave 64 characters, too few for one more. */
    LinesCase{ "TheNextLineWouldPassTheLimit", 63, 4032 }),
    [](const testing::TestParamInfo<LinesCase> &info) { return std::string(info.param.name); });

/* The peer adds a line of 65 characters every 5 ms or so: 4,032 lines
 * would take it more than 20 s, far longer than each test needs. */
static const char kSlowLines[] = "lines 63 5";

TEST(DisplayBoxLinesCancelled, TheLinesAddedBeforeCancelAreAllInTheBox)
{
    WriteSettings("");
    PeerProcess peer(kSlowLines);
    ASSERT_NE(peer.box, nullptr);
    HWND cancel = WaitForWindow("#32770", "Peer lines", peer.threadId);
    ASSERT_NE(cancel, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return TextLength(peer.box) >= 20 * 65; }));
    EXPECT_TRUE(PressButton(cancel, "Cancel"));
    ASSERT_TRUE(WaitUntil([&] { return OkEnabled(peer.box); }));
    std::string shown = DisplayBoxText(peer.box);
    size_t lines = shown.size() / 65;
    EXPECT_LT(lines, 4032u) << "cancelled before the box was full";
    EXPECT_TRUE(shown == Block(lines, 63)) << "whole lines from the first, in order";
    EXPECT_EQ(peer.CloseWithOk(), (DWORD)lines) << "the last line added is in the box too";
}

TEST(DisplayBoxLinesClosed, EachLookBeforeTheUserClosesTheBoxShowsTheLinesInOrder)
{
    WriteSettings("");
    PeerProcess peer(kSlowLines);
    ASSERT_NE(peer.box, nullptr);
    size_t seen = 0;
    for (int look = 0; look < 4; look++) {
        ASSERT_TRUE(WaitUntil([&] { return (size_t)TextLength(peer.box) >= (seen + 10) * 65; }));
        std::string shown = DisplayBoxText(peer.box);
        size_t lines = shown.size() / 65;
        EXPECT_TRUE(shown == Block(lines, 63)) << "look " << look << ": whole lines, in order";
        EXPECT_GE(lines, seen + 10) << "look " << look;
        seen = lines;
    }
    /* The window's Close command, while the peer still adds: the box goes,
     * and the peer's next line is refused. */
    PostMessageA(peer.box, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_EQ(WaitForSingleObject(peer.process.hProcess, kTimeout), WAIT_OBJECT_0);
    DWORD added = 0;
    GetExitCodeProcess(peer.process.hProcess, &added);
    EXPECT_GE(added, (DWORD)seen) << "the box showed no line that was not added";
    EXPECT_LT(added, 4032u) << "the peer stopped when the box closed";
}
