#include <gtest/gtest.h>
#include "rectest.h"

using namespace korvtest;
using namespace rectest;

/* A fresh folder with the trees "src" and "dst". */
struct Trees {
    std::string dir, src, dst;
    explicit Trees(const char *name)
    {
        WriteSettings("");
        dir = FreshDir(name);
        src = Path(dir, "src");
        dst = Path(dir, "dst");
        MakeDir(src);
        MakeDir(dst);
    }
    std::string Typed(const std::string &switches) const { return "reconcile " + switches + " " + src + " " + dst; }
    std::string Header() const { return "Reconcile from\r\n" + src + "\\*.*\r\nto\r\n" + dst + "\\*.*\r\n\r\n"; }
};

static std::string Clock(const SYSTEMTIME &t)
{
    char text[32];
    snprintf(text, sizeof text, "%02d:%02d:%02d", t.wHour, t.wMinute, t.wSecond);
    return text;
}

struct TimeCase {
    SYSTEMTIME source, destination;
    const char *switches;
    int updated, timestamped;
    SYSTEMTIME after;           /* the destination's time after the run */
};

/* Within one minute two seconds either way are equal unless -f; the next
 * minute is different however close. */
TEST(Reconcile, TimesWithinTwoSecondsOfOneMinuteAreEqualUnlessDashF)
{
    const TimeCase cases[] = {
        { At(10, 0, 31), At(10, 0, 30), "-u", 0, 0, At(10, 0, 30) },
        { At(10, 0, 31), At(10, 0, 30), "-u -f", 1, 0, At(10, 0, 31) },
        { At(10, 0, 32), At(10, 0, 30), "-u -t", 0, 0, At(10, 0, 30) },
        { At(10, 0, 33), At(10, 0, 30), "-u", 1, 0, At(10, 0, 33) },
        { At(10, 0, 59), At(10, 1, 0), "-u", 0, 0, At(10, 1, 0) },
        { At(10, 0, 59), At(10, 1, 0), "-t", 0, 1, At(10, 0, 59) },
        { At(10, 0, 58), At(10, 0, 59), "-t -f", 0, 1, At(10, 0, 58) },
        { At(10, 1, 0), At(10, 0, 59), "-u -t", 1, 0, At(10, 1, 0) },
        { At(10, 0, 0, 6), At(10, 0, 0, 5), "-u", 1, 0, At(10, 0, 0, 6) },
    };
    for (const TimeCase &c : cases) {
        Trees t("rec_times");
        std::string s = Path(t.src, "a.txt"), d = Path(t.dst, "a.txt");
        MakeDated(s, "new", c.source);
        MakeDated(d, "old", c.destination);
        std::string label = Clock(c.source) + " over " + Clock(c.destination) + " " + c.switches;
        Reconcile run(t.Typed(c.switches));
        std::string text = run.Report();
        EXPECT_EQ(run.Exit(), 0u) << label;
        EXPECT_NE(text.find(Summary(c.updated, 0, 0, c.timestamped)), std::string::npos) << label << "\n" << text;
        EXPECT_EQ(ReadFileText(d), c.updated ? "new" : "old") << label;
        EXPECT_EQ(Clock(WriteClock(d)), Clock(c.after)) << label;
        EXPECT_EQ(HasLine(text, "U " + s + " " + d), c.updated == 1) << label << "\n" << text;
        if (c.timestamped) {
            char line[64];
            snprintf(line, sizeof line, " %d/%d/%d ", c.source.wDay, c.source.wMonth, c.source.wYear % 100);
            EXPECT_TRUE(HasLine(text, "T " + s + " " + d + line + Clock(c.source))) << label << "\n" << text;
        }
    }
}

/* src: a.txt (newer), new.txt, dir new\ with n1.txt and deeper\n2.txt,
 * same.txt; dst: a.txt (read-only, older), same.txt (stamped differently),
 * extra.txt and extra\ with x.txt. */
static void Fixture_Mixed(const Trees &t)
{
    MakeDated(Path(t.src, "a.txt"), "new a", At(12, 0, 0), FILE_ATTRIBUTE_HIDDEN);
    MakeDated(Path(t.src, "new.txt"), "new file", At(9, 0, 0));
    MakeDir(Path(t.src, "new"));
    MakeDated(Path(t.src, "new\\n1.txt"), "n1", At(9, 0, 0));
    MakeDir(Path(t.src, "new\\deeper"));
    MakeDated(Path(t.src, "new\\deeper\\n2.txt"), "n2", At(9, 0, 0));
    MakeDated(Path(t.src, "same.txt"), "same", At(8, 0, 0));
    MakeDated(Path(t.dst, "a.txt"), "old a", At(11, 0, 0), FILE_ATTRIBUTE_READONLY);
    MakeDated(Path(t.dst, "same.txt"), "same", At(8, 30, 0));
    MakeDated(Path(t.dst, "extra.txt"), "extra", At(8, 0, 0));
    MakeDir(Path(t.dst, "extra"));
    MakeDated(Path(t.dst, "extra\\x.txt"), "x", At(8, 0, 0));
}

/* Report only: every action is listed and counted, files inside missing
 * directories too, but directories to be removed get no line; the summary
 * says what would have been done and that nothing was; the disk stays as
 * it was. */
TEST(Reconcile, ReportOnlyListsAndCountsButChangesNothing)
{
    Trees t("rec_report");
    Fixture_Mixed(t);
    Tree before = Snapshot(t.dir);
    Reconcile run(t.Typed("-r -u -x -d -t"));
    std::string text = run.Report();
    EXPECT_EQ(run.Exit(), 0u);
    EXPECT_EQ(Snapshot(t.dir), before);
    const std::string s = t.src, d = t.dst;
    const std::string expected = t.Header() +
        "U " + s + "\\a.txt " + d + "\\a.txt\r\n" +
        "X " + s + "\\new.txt " + d + "\\new.txt\r\n" +
        "X Creating destination directory " + d + "\\new\r\n" +
        "X " + s + "\\new\\n1.txt " + d + "\\new\\n1.txt\r\n" +
        "X Creating destination directory " + d + "\\new\\deeper\r\n" +
        "X " + s + "\\new\\deeper\\n2.txt " + d + "\\new\\deeper\\n2.txt\r\n" +
        "D " + d + "\\extra.txt\r\n" +
        "D " + d + "\\extra\\x.txt\r\n" +
        "T " + s + "\\a.txt " + d + "\\a.txt 5/3/98 12:00:00\r\n" +
        "T " + s + "\\same.txt " + d + "\\same.txt 5/3/98 08:00:00\r\n" +
        ReportSummary(1, 3, 2, 2);
    /* The directory gives its entries in its own order: compare the lines
     * as sets within each pass's letter. */
    for (const char *prefix : { "U ", "X ", "D ", "T " })
        EXPECT_EQ(CountOf(text, std::string("\r\n") + prefix), CountOf(expected, std::string("\r\n") + prefix))
            << prefix << "\n" << text;
    size_t start = 0;
    while (start < expected.size()) {
        size_t end = expected.find("\r\n", start);
        std::string line = expected.substr(start, end - start);
        if (!line.empty()) {
            EXPECT_TRUE(HasLine(text, line)) << line << "\n" << text;
        }
        start = end + 2;
    }
    EXPECT_EQ(text.rfind(t.Header(), 0), 0u) << text;
    EXPECT_EQ(text.size(), expected.size()) << text;
    EXPECT_LT(text.find("\r\nU "), text.find("\r\nX ")) << text;
    EXPECT_LT(text.find("\r\nX "), text.find("\r\nD ")) << text;
    EXPECT_LT(text.find("\r\nD "), text.find("\r\nT ")) << text;
}

/* All four passes: the destination ends as a copy of the source, with its
 * attributes and times; a read-only destination is replaced.  A second run
 * finds nothing to do; trailing backslashes name the same directories. */
TEST(Reconcile, FourPassesBringTheDestinationInLineAndASecondRunFindsNothing)
{
    Trees t("rec_all");
    Fixture_Mixed(t);
    Reconcile run(t.Typed("-u -x -d -t"));
    std::string text = run.Report();
    EXPECT_EQ(run.Exit(), 0u);
    EXPECT_NE(text.find(Summary(1, 3, 2, 1)), std::string::npos) << text;
    EXPECT_TRUE(HasLine(text, "D Deleting directory " + Path(t.dst, "extra"))) << text;
    EXPECT_EQ(Snapshot(t.dst), Snapshot(t.src));
    EXPECT_EQ(ReadFileText(Path(t.dst, "a.txt")), "new a");
    EXPECT_EQ(Attributes(Path(t.dst, "a.txt")) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN),
              (DWORD)FILE_ATTRIBUTE_HIDDEN);
    for (const char *name : { "a.txt", "same.txt", "new\\deeper\\n2.txt" })
        EXPECT_EQ(Clock(WriteClock(Path(t.dst, name))), Clock(WriteClock(Path(t.src, name)))) << name;

    Reconcile again("reconcile -u -x -d -t " + t.src + "\\ " + t.dst + "\\");
    EXPECT_EQ(again.Report(), t.Header() + Summary(0, 0, 0, 0));
    EXPECT_EQ(again.Exit(), 0u);
}

/* Quiet: the work is done without a report, and the command ends once the
 * worker has. */
TEST(Reconcile, QuietWorksWithoutAReport)
{
    Trees t("rec_quiet");
    MakeDated(Path(t.src, "a.txt"), "new", At(12, 0, 0));
    MakeDated(Path(t.dst, "a.txt"), "old", At(11, 0, 0));
    MakeDated(Path(t.src, "b.txt"), "b", At(12, 0, 0));
    Reconcile run(t.Typed("-q -u -x"));
    EXPECT_EQ(run.Exit(), 0u);
    EXPECT_EQ(ReadFileText(Path(t.dst, "a.txt")), "new");
    EXPECT_EQ(ReadFileText(Path(t.dst, "b.txt")), "b");
    EXPECT_EQ(WaitForWindow("DisplayBoxWClass", "Reconcile", run.thread.id, 0), nullptr);
}

/* Every source file is held open without sharing, so every copy fails.
 * Stop on error: the first "E" line ends the run and the later passes do
 * not start.  -e: every failure is listed and the later passes run. */
TEST(Reconcile, TheFirstErrorEndsTheRunUnlessDashE)
{
    for (bool goOn : { false, true }) {
        Trees t("rec_errors");
        std::vector<HANDLE> held;
        for (const char *name : { "a.txt", "b.txt" }) {
            MakeDated(Path(t.src, name), "new", At(12, 0, 0));
            MakeDated(Path(t.dst, name), "old", At(11, 0, 0));
            held.push_back(CreateFileA(Path(t.src, name).c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL));
            ASSERT_NE(held.back(), INVALID_HANDLE_VALUE);
        }
        MakeDated(Path(t.dst, "gone.txt"), "only here", At(11, 0, 0));
        Reconcile run(t.Typed(goOn ? "-e -u -d" : "-u -d"));
        std::string text = run.Report();
        EXPECT_EQ(run.Exit(), 0u);
        for (HANDLE h : held)
            CloseHandle(h);
        EXPECT_EQ(CountOf(text, "\r\nE Cannot copy "), goOn ? 2 : 1) << text;
        EXPECT_EQ(CountOf(text, "\r\nU "), goOn ? 2 : 1) << text;
        EXPECT_EQ(HasLine(text, "D " + Path(t.dst, "gone.txt")), goOn) << text;
        EXPECT_NE(text.find(Summary(0, 0, goOn ? 1 : 0, 0)), std::string::npos) << text;
        EXPECT_EQ(Exists(Path(t.dst, "gone.txt")), !goOn);
        /* A failed update leaves the destination's file as it was. */
        for (const char *name : { "a.txt", "b.txt" })
            EXPECT_EQ(ReadFileText(Path(t.dst, name)), "old") << name;
    }
}

/* The host's window, as the resident program makes it. */
struct HostWindow {
    HWND window = NULL;
    HostWindow()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(NULL);
        wc.lpszClassName = "KorvexMainClass";
        RegisterClassA(&wc);
        window = CreateWindowA("KorvexMainClass", "Korvex", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, NULL, NULL,
                               wc.hInstance, NULL);
    }
    ~HostWindow() { DestroyWindow(window); }
};

/* Cancelled in the middle of an update's copy: the destination keeps its
 * old file and no part of the new copy is left beside it.  The cancel box
 * belongs to the host's window. */
TEST(Reconcile, ACancelledUpdateKeepsTheOldFileAndLeavesNoPartialCopy)
{
    Trees t("rec_cancel");
    HostWindow host;
    ASSERT_NE(host.window, nullptr);
    std::string s = Path(t.src, "big.bin"), d = Path(t.dst, "big.bin");
    /* Large enough that the copy is still going when Cancel is pressed;
     * sparse, so that it costs the disk nothing to make. */
    HANDLE file = CreateFileA(s.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    LARGE_INTEGER size;
    size.QuadPart = 1024LL * 1024 * 1024;
    SetFilePointerEx(file, size, NULL, FILE_BEGIN);
    SetEndOfFile(file);
    CloseHandle(file);
    SetWriteTime(s, At(12, 0, 0));
    MakeDated(d, "old", At(11, 0, 0));

    Reconcile run(t.Typed("-u"));
    HWND box = run.CancelBox("Reconcile");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(GetWindow(box, GW_OWNER), host.window);
    EXPECT_TRUE(WaitUntil([&] { return WindowText(GetDlgItem(box, 399)).find("Kb written.") != std::string::npos; }))
        << WindowText(GetDlgItem(box, 399));
    ASSERT_TRUE(PressButton(box, "Cancel"));
    std::string text = run.Report();
    EXPECT_EQ(run.Exit(), 0u);
    EXPECT_TRUE(HasLine(text, "E Cannot copy " + s + " to " + d)) << text;
    EXPECT_NE(text.find(Summary(0, 0, 0, 0)), std::string::npos) << text;
    EXPECT_EQ(ReadFileText(d), "old");
    Tree left = Snapshot(t.dst);
    EXPECT_EQ(left.size(), 1u);
    EXPECT_EQ(left.count("big.bin"), 1u);
    DeleteFileA(s.c_str());
}

/* A destination inside the source: the create pass descends into what it
 * has just created, until a path would no longer fit; that entry gets an
 * "E" line and the run ends there, with no path ever longer than 255. */
TEST(Reconcile, ADestinationInsideTheSourceStopsAtTheLongestPath)
{
    WriteSettings("");
    std::string dir = FreshDir("rec_inside");
    std::string src = Path(dir, "s"), dst = Path(src, "d");
    MakeDir(src);
    MakeDir(dst);
    MakeDated(Path(src, "f.txt"), "f", At(9, 0, 0));
    Reconcile run("reconcile -x " + src + " " + dst);
    std::string text = run.Report();
    EXPECT_EQ(run.Exit(), 0u);
    EXPECT_EQ(CountOf(text, "\r\nE "), 1) << text.substr(text.size() > 2000 ? text.size() - 2000 : 0);
    EXPECT_NE(text.find("\r\nE Path longer than 255 characters: "), std::string::npos);
    size_t deepest = 0;
    for (const auto &entry : Snapshot(dir))
        deepest = std::max(deepest, dir.size() + 1 + entry.first.size());
    EXPECT_LE(deepest, 255u);
    EXPECT_GT(deepest, 240u);
}

/* A source inside the destination has no counterpart in itself: the delete
 * pass removes what else the destination holds and leaves the source. */
TEST(Reconcile, ASourceInsideTheDestinationIsNeverDeleted)
{
    WriteSettings("");
    std::string dir = FreshDir("rec_within");
    std::string dst = Path(dir, "t"), src = Path(dst, "s");
    MakeDir(dst);
    MakeDir(src);
    MakeDated(Path(src, "keep.txt"), "keep", At(9, 0, 0));
    MakeDated(Path(dst, "keep.txt"), "keep", At(9, 0, 0));
    MakeDated(Path(dst, "other.txt"), "other", At(9, 0, 0));
    Reconcile run("reconcile -d " + src + " " + dst);
    std::string text = run.Report();
    EXPECT_EQ(run.Exit(), 0u);
    EXPECT_NE(text.find(Summary(0, 0, 1, 0)), std::string::npos) << text;
    EXPECT_EQ(ReadFileText(Path(src, "keep.txt")), "keep");
    EXPECT_EQ(ReadFileText(Path(dst, "keep.txt")), "keep");
    EXPECT_FALSE(Exists(Path(dst, "other.txt")));
}

/* Links to a folder outside the trees, on both sides: none is entered by
 * any pass, so the outside folder is never read into the destination nor
 * written, stamped or deleted through a link; the links themselves stay
 * (removing one can remove what it points to), so a directory that still
 * holds one cannot be removed. */
TEST(Reconcile, ADirectoryLinkIsNeverEnteredOrRemoved)
{
    std::string outside = FreshDir("rec_link_outside");
    MakeDated(Path(outside, "o.txt"), "outside", At(8, 0, 0));
    MakeDir(Path(outside, "deep"));
    MakeDated(Path(outside, "deep\\d.txt"), "deep", At(8, 0, 0));
    Tree before = Snapshot(outside);

    Trees t("rec_links");
    /* dst\link and dst\gone\inner: only in the destination.  shared: a
     * folder of newer files in the source, a link in the destination.
     * srclink: a link in the source only. */
    ASSERT_TRUE(MakeDirLink(Path(t.dst, "link"), outside));
    MakeDir(Path(t.dst, "gone"));
    ASSERT_TRUE(MakeDirLink(Path(t.dst, "gone\\inner"), outside));
    MakeDir(Path(t.src, "shared"));
    MakeDated(Path(t.src, "shared\\o.txt"), "newer", At(12, 0, 0));
    MakeDated(Path(t.src, "shared\\new.txt"), "new", At(12, 0, 0));
    ASSERT_TRUE(MakeDirLink(Path(t.dst, "shared"), outside));
    ASSERT_TRUE(MakeDirLink(Path(t.src, "srclink"), outside));

    Reconcile run(t.Typed("-e -u -x -d -t"));
    std::string text = run.Report();
    EXPECT_EQ(run.Exit(), 0u);
    EXPECT_EQ(Snapshot(outside), before);
    EXPECT_NE(text.find(Summary(0, 0, 0, 0)), std::string::npos) << text;
    EXPECT_TRUE(HasLine(text, "E Cannot remove directory " + Path(t.dst, "gone"))) << text;
    EXPECT_EQ(text.find("outside"), std::string::npos) << text;
    for (const char *link : { "link", "gone\\inner", "shared" })
        EXPECT_EQ(Attributes(Path(t.dst, link)), (DWORD)(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
            << link;
    EXPECT_FALSE(Exists(Path(t.dst, "srclink")));
}

/* A source inside the destination typed in another spelling of the same
 * folder (its 8.3 name, the Z: path through the prefix, another drive
 * letter mapped to the disk) is still known as the source: none of its
 * files is deleted, and the run does what it does for the plain spelling. */
TEST(Reconcile, ASourceInsideTheDestinationIsKnownInEverySpelling)
{
    WriteSettings("");
    std::string dir = FreshDir("rec_spelling");
    std::string dst = Path(dir, "t"), src = Path(dst, "sourcetree");
    MakeDir(dst);
    MakeDir(src);
    char shortName[MAX_PATH];
    ASSERT_NE(GetShortPathNameA(src.c_str(), shortName, sizeof shortName), 0u);
    ASSERT_TRUE(MapDrive('K', "C:\\"));
    const std::string spellings[] = { shortName, ZSpelling(src), "K" + src.substr(1) };
    for (const std::string &spelling : spellings) {
        ASSERT_NE(spelling, src);
        MakeDir(src);
        MakeDated(Path(src, "keep.txt"), "keep", At(9, 0, 0));
        MakeDir(Path(src, "sub"));
        MakeDated(Path(src, "sub\\deeper.txt"), "deeper", At(9, 0, 0));
        MakeDated(Path(dst, "keep.txt"), "keep", At(9, 0, 0));
        MakeDated(Path(dst, "other.txt"), "other", At(9, 0, 0));
        Tree before = Snapshot(src);
        Reconcile run("reconcile -d " + spelling + " " + dst);
        std::string text = run.Report();
        EXPECT_EQ(run.Exit(), 0u) << spelling;
        EXPECT_EQ(Snapshot(src), before) << spelling << "\n" << text;
        EXPECT_NE(text.find(Summary(0, 0, 1, 0)), std::string::npos) << spelling << "\n" << text;
        EXPECT_EQ(ReadFileText(Path(dst, "keep.txt")), "keep") << spelling;
        EXPECT_FALSE(Exists(Path(dst, "other.txt"))) << spelling;
    }
    MapDrive('K', "");
}
