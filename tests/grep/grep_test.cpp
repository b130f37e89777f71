/*
 * The grep command started as the host starts it, on real files under
 * C:\korvtest, read back from its display box and its message boxes (the
 * system's own, captioned "Korvex grep").
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>
#include "command.h"
#include "korvutil.h"

using namespace korvtest;

// A macro and not a constant, so that the "Too few arguments" case can put its prefix in front by
// joining string literals.
#define GREP_USAGE "grep [-d -h -i -s] <text> <file name>\r\n - search for text in a file."

// What one message box showed. When no box comes, exclamation stays false, so the icon check fails
// along with the text check.
struct GrepMessage {
    std::string text;
    bool exclamation = false;
};

// EnumChildWindows calls this once for each child, and the icon and the text arrive in separate
// calls that fill the same GrepMessage. It returns TRUE each time, since FALSE would end the walk
// before the other one was seen.
static BOOL CALLBACK Grep_MessageText(HWND child, LPARAM parameter)
{
    GrepMessage *message = (GrepMessage *)parameter;
    if (ClassName(child) != "Static")
        return TRUE;
    // Icon and text are both Static controls, told apart by the type bits of the style; the mask
    // removes the other style bits, which would spoil the comparison. LoadIconA with NULL gives
    // the shared system icon, so comparing handles is enough.
    if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
        message->exclamation =
            (HICON)SendMessageA(child, STM_GETICON, 0, 0) == LoadIconA(NULL, IDI_EXCLAMATION);
    else if (!WindowText(child).empty())
        message->text = WindowText(child);
    return TRUE;
}

/* A grep command; its messages come under the library's own caption. */
struct Grep : Command {
    explicit Grep(const std::string &typed) : Command("korvgrep.dll", typed) {}

    /* The next message box: its text, then answered with OK. */
    GrepMessage Message()
    {
        GrepMessage message;
        HWND box = WaitForWindow("#32770", "Korvex grep", thread.id);
        // A missing box becomes a text of its own: the caller's comparison then fails and shows
        // it, and no button is pressed on a null window.
        if (box == NULL) {
            message.text = "<no message box>";
            return message;
        }
        // Read before OK is pressed, as the box and its children are destroyed by the answer.
        EnumChildWindows(box, Grep_MessageText, (LPARAM)&message);
        PressButton(box, "OK");
        // The next box has the same class and caption, so a second call to Message could find this
        // one again if it were still closing.
        WaitGone(box);
        return message;
    }
    /* The display box's text once the search has ended, then the box
     * closed and the exit code taken. */
    std::string Text(DWORD *exit = nullptr)
    {
        std::string text = BoxText("grep");
        // Exit is called whether or not the caller wants the code; the pointer only decides if it
        // is handed on.
        DWORD code = Exit();
        if (exit)
            *exit = code;
        return text;
    }
};

// The top of a listing, with both values as grep shows them and not as they were typed: the
// pattern in lower case under -i ("MaTcH" gives "match"), a directory as its full path with \*
// added.
static std::string Grep_Heading(const std::string &pattern, const std::string &name)
{
    return "Find text\r\n\"" + pattern + "\"\r\nin file\r\n" + name + "\r\n\r\n";
}

/* dir\a.txt, dir\none.txt, dir\sub\b.txt, dir\sub\deeper\c.txt and a hidden
 * and a system file, each matching "match" on one line but none.txt. */
static std::string Grep_Tree(const std::string &name)
{
    // The counts the tests expect follow from this tree. A plain search counts 2 files (a, none),
    // -d counts 4 (a, none, b, c), and -h -s without -d also 4 (a, none, hidden, system).
    std::string dir = FreshDir(name);
    // CreateDirectoryA makes only the last part of a path, so sub has to exist before deeper.
    CreateDirectoryA((dir + "\\sub").c_str(), NULL);
    CreateDirectoryA((dir + "\\sub\\deeper").c_str(), NULL);
    WriteFileText(dir + "\\a.txt", "first\r\na match\r\n");
    WriteFileText(dir + "\\none.txt", "nothing here\r\n");
    WriteFileText(dir + "\\sub\\b.txt", "match in sub\r\n");
    WriteFileText(dir + "\\sub\\deeper\\c.txt", "x\r\ny\r\nmatch deeper\r\n");
    WriteFileText(dir + "\\hidden.txt", "match hidden\r\n");
    SetFileAttributesA((dir + "\\hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
    WriteFileText(dir + "\\system.txt", "match system\r\n");
    SetFileAttributesA((dir + "\\system.txt").c_str(), FILE_ATTRIBUTE_SYSTEM);
    return dir;
}

static size_t Grep_Where(const std::string &text, const std::string &part)
{
    return text.find(part);
}

TEST(GrepCommand, SwitchesUsageAndRefusedPatternsShowTheirMessages)
{
    std::string dir = Grep_Tree("grep_messages");
    // One typed line, the messages in the order they must appear, and the exit code: 0 for the
    // usage asked for, 1 for every refusal. The expected texts also fix how input is echoed: the
    // flag x is named as X, and under -i the pattern (A is reported as (a.
    struct Case {
        std::string typed;
        std::vector<std::string> messages;
        DWORD exit;
    } cases[] = {
        { "grep -? x y", { GREP_USAGE }, 0 },
        { "grep match", { "Too few arguments:\r\n" GREP_USAGE }, 1 },
        { "grep -x match " + dir, { "Command grep: Unknown flag X." }, 1 },
        { "grep [z-a] " + dir, { "Regular expression error: invalid [] range\r\n"
                                 "Error compiling the regular expression \"[z-a]\"" }, 1 },
        { "grep -i (A " + dir, { "Regular expression error: unmatched ()\r\n"
                                 "Error compiling the regular expression \"(a\"" }, 1 },
        { "grep a** " + dir, { "Regular expression error: nested *?+\r\n"
                                 "Error compiling the regular expression \"a**\"" }, 1 },
        { "grep match " + dir + "\\missing\\x.txt", { "The path \"" + dir + "\\missing\" does not exist." }, 1 },
        /* Reading a device can block for ever (COM1 of a prefix is a serial port). */
        { "grep match " + dir + "\\com1", { "Command grep: " + dir + "\\com1 is the name of a device, not of a file." }, 1 },
        { "grep -d match " + dir + "\\LPT1.txt",
          { "Command grep: " + dir + "\\LPT1.txt is the name of a device, not of a file." }, 1 },
        { "grep match " + dir + "\\sub\\nul", { "Command grep: " + dir + "\\sub\\nul is the name of a device, not of a file." }, 1 },
    };
    for (const Case &c : cases) {
        Grep grep(c.typed);
        ASSERT_NE(grep.thread.handle, nullptr) << c.typed;
        for (const std::string &expected : c.messages) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. This message needs its own branch because Message waits for the caption
            // "Korvex grep".
            if (expected.rfind("The path", 0) == 0) {
                /* The utility library's own message box. */
                HWND box = WaitForMsgBox(grep.thread.id);
                ASSERT_NE(box, nullptr) << c.typed;
                EXPECT_EQ(ReadMsgBox(box).text, expected);
                PressButton(box, "OK");
                continue;
            }
            GrepMessage message = grep.Message();
            EXPECT_EQ(message.text, expected) << c.typed;
            EXPECT_TRUE(message.exclamation) << c.typed;
        }
        // Taken only after all boxes are answered, because an open message box keeps the command
        // from ending.
        EXPECT_EQ(grep.Exit(), c.exit) << c.typed;
        // None of these lines gets as far as a search, so no display box may be open once the exit
        // code is in.
        EXPECT_EQ(WaitForWindow("DisplayBoxWClass", "grep", grep.thread.id, 0), nullptr) << c.typed;
    }
}

TEST(GrepCommand, ADirectoryStandsForItsFilesAndDSearchesSubdirectoriesFirst)
{
    std::string dir = Grep_Tree("grep_tree");
    // The first pattern below is relative, and it must come out in the listing as the full path of
    // the tree.
    SetCurrentDirectoryA("C:\\korvtest");

    // A start value other than 0, so that the check for 0 proves that Text stored the code.
    DWORD exit = 0xDEAD;
    std::string plain = Grep("grep match grep_tree\\").Text(&exit);
    EXPECT_EQ(exit, 0u);
    EXPECT_EQ(plain.rfind(Grep_Heading("match", dir + "\\*"), 0), 0u) << plain;
    EXPECT_NE(plain.find(dir + "\\a.txt\r\nLine 2: a match\r\n\r\n"), std::string::npos) << plain;
    // none.txt is searched but has no match, so it is missing from the listing and still part of
    // the count of 2 below.
    EXPECT_EQ(plain.find("none.txt"), std::string::npos) << plain;
    EXPECT_EQ(plain.find("sub"), std::string::npos) << plain;
    EXPECT_EQ(plain.find("hidden"), std::string::npos) << plain;
    EXPECT_EQ(plain.find("system"), std::string::npos) << plain;
    // The last 18 characters are the 16 of "2 files searched" and the CR LF, so nothing may follow
    // the total.
    EXPECT_EQ(plain.substr(plain.size() - 18), "2 files searched\r\n") << plain;

    /* Only the first letter of a switch counts: -dh is -d. */
    std::string deep = Grep("grep -dh match " + dir + "\\*.txt").Text();
    size_t deeper = Grep_Where(deep, dir + "\\sub\\deeper\\c.txt\r\nLine 3: match deeper\r\n\r\n");
    size_t sub = Grep_Where(deep, dir + "\\sub\\b.txt\r\nLine 1: match in sub\r\n\r\n");
    size_t top = Grep_Where(deep, dir + "\\a.txt\r\n");
    // A part that is not found gives npos, the largest size_t, which could pass the order checks
    // below; so all three must be found first.
    ASSERT_NE(deeper, std::string::npos) << deep;
    ASSERT_NE(sub, std::string::npos) << deep;
    ASSERT_NE(top, std::string::npos) << deep;
    EXPECT_LT(deeper, sub);
    EXPECT_LT(sub, top);
    EXPECT_EQ(deep.find("hidden"), std::string::npos) << deep;
    // The line break in front keeps a total such as 14 from passing as 4.
    EXPECT_NE(deep.find("\r\n4 files searched\r\n"), std::string::npos) << deep;

    std::string all = Grep("grep -h -s match " + dir).Text();
    EXPECT_NE(all.find(dir + "\\hidden.txt\r\nLine 1: match hidden\r\n"), std::string::npos) << all;
    EXPECT_NE(all.find(dir + "\\system.txt\r\nLine 1: match system\r\n"), std::string::npos) << all;
    EXPECT_NE(all.find("\r\n4 files searched\r\n"), std::string::npos) << all;
}

TEST(GrepCommand, SixtyFourMatchesAFileLinesCutAt128AndCaseIgnoredOnACopy)
{
    std::string dir = FreshDir("grep_lines");
    std::string hundred, sixtyFour;
    for (int i = 1; i <= 100; i++)
        hundred += "hit " + std::to_string(i) + "\r\n";
    // Exactly 64 matches, with bare LF line ends. There is no 65th match, yet the stopping line is
    // expected here too: it comes with the 64th match itself, not with the discovery of another.
    for (int i = 1; i <= 64; i++)
        sixtyFour += "hit " + std::to_string(i) + "\n";
    WriteFileText(dir + "\\hundred.txt", hundred);
    WriteFileText(dir + "\\exactly.txt", sixtyFour);
    std::string text = Grep("grep hit " + dir + "\\*.txt").Text();
    for (const char *name : { "hundred.txt", "exactly.txt" }) {
        size_t at = text.find(dir + "\\" + name + "\r\n");
        ASSERT_NE(at, std::string::npos) << text;
        // A blank line closes each file's listing. Cutting there keeps the checks below from
        // looking into the other file's lines.
        size_t end = text.find("\r\n\r\n", at);
        std::string listing = text.substr(at, end - at);
        EXPECT_NE(listing.find("\r\nLine 64: hit 64\r\nStopping after 64 matches"), std::string::npos) << listing;
        EXPECT_EQ(listing.find("Line 65"), std::string::npos) << listing;
    }

    std::string wide = FreshDir("grep_wide");
    // 15 characters and 285 more make 300, of which the listing shows the first 128. The capitals
    // and the leading blanks must come back unchanged although -i ignores case.
    std::string line = "  A MATCH Here " + std::string(285, 'w');
    WriteFileText(wide + "\\w.txt", "no\r\n" + line + "\r\n");
    text = Grep("grep -i MaTcH " + wide + "\\w.txt").Text();
    EXPECT_EQ(text, Grep_Heading("match", wide + "\\w.txt") + wide + "\\w.txt\r\nLine 2: " + line.substr(0, 128) +
                        "\r\n\r\n1 files searched\r\n");
}

/* The listing comes from the searching thread in batches: near the box's
 * limit each file's lines must still go in as they would have alone (whole,
 * else line by line as long as the box takes them), so that a short
 * listing after one that no longer fitted still goes in. */
TEST(GrepCommand, NearTheBoxsLimitEachFileGoesInAsItWouldHaveAlone)
{
    std::string dir = FreshDir("grep_limit");
    // 134 characters, so each listed line is cut to 128. With 70 such lines a file also reaches
    // the stop at 64, and its listing takes about 8900 characters.
    std::string longLine = "hit " + std::string(130, 'x');
    std::string many;
    for (int i = 0; i < 70; i++)
        many += longLine + "\r\n";
    // Long and short files alternate, so that short listings still follow once a long one no
    // longer fits. Numbers from 100 to 159 keep all names equally long.
    for (int i = 0; i < 60; i++)
        WriteFileText(dir + "\\f" + std::to_string(100 + i) + ".txt", i % 2 ? "hit\r\n" : many);
    std::string pattern = dir + "\\*.txt";

    // The expected text, built here by the rule the command must follow: add takes a text entirely
    // or not at all, piece decides how a listing is split.
    std::string box;
    auto add = [&box](const std::string &text) {
        if (box.size() + text.size() > DISPLAY_TEXT_LIMIT)
            return false;
        box += text;
        return true;
    };
    // Tries the text whole, then line by line up to the first line refused. Later lines of the
    // same text are not tried even if shorter, but the next piece starts afresh. The text must end
    // in CR LF, or the search for the line end would not move forward.
    auto piece = [&add](const std::string &text) {
        if (add(text))
            return;
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find("\r\n", at) + 2;     /* every line here ends in CR LF */
            if (!add(text.substr(at, end - at)))
                return;
            at = end;
        }
    };
    piece(Grep_Heading("hit", pattern));
    WIN32_FIND_DATAA find;
    // What still fits depends on the order of the files, so the expected text takes them in the
    // order the system lists them for the same pattern.
    HANDLE handle = FindFirstFileA(pattern.c_str(), &find);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    do {
        std::string listing = dir + "\\" + find.cFileName + "\r\n";
        // The size tells the two kinds apart: "hit" with its line end is 5 bytes, a long file 70
        // lines of 136, or 9520.
        if (find.nFileSizeLow > 10) {
            for (int line = 1; line <= 64; line++)
                listing += "Line " + std::to_string(line) + ": " + longLine.substr(0, 128) + "\r\n";
            listing += "Stopping after 64 matches\r\n";
        } else {
            listing += "Line 1: hit\r\n";
        }
        piece(listing + "\r\n");
    } while (FindNextFileA(handle, &find));
    FindClose(handle);
    piece("60 files searched\r\n");
    // If the texts stayed well below the limit, nothing would be refused and the comparison would
    // prove nothing about it.
    ASSERT_GT(box.size(), DISPLAY_TEXT_LIMIT - 200) << "the box is to fill";

    std::string text = Grep("grep hit " + pattern).Text();
    EXPECT_EQ(text.size(), box.size());
    // EXPECT_TRUE and the offset of the first difference, because EXPECT_EQ would print two texts
    // of nearly the full limit.
    EXPECT_TRUE(text == box) << "differs from the box filled piece by piece at "
                             << std::mismatch(text.begin(), text.end(), box.begin()).first - text.begin();
}

TEST(GrepCommand, APatternStartingWithAnEscapedDashAndAWholeLinePattern)
{
    std::string dir = FreshDir("grep_dash");
    WriteFileText(dir + "\\f.txt", "a -x b\r\nax\r\n-x\r\n");
    std::string text = Grep("grep \\-x " + dir + "\\f.txt").Text();
    EXPECT_NE(text.find("Line 1: a -x b\r\nLine 3: -x\r\n\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Line 2"), std::string::npos) << text;
    text = Grep("grep ^-x$ " + dir + "\\f.txt").Text();
    EXPECT_NE(text.find("\\f.txt\r\nLine 3: -x\r\n\r\n"), std::string::npos) << text;
}

TEST(GrepCommand, AFileThatCannotBeOpenedIsReportedAndCounted)
{
    std::string dir = FreshDir("grep_unopened");
    WriteFileText(dir + "\\locked.txt", "match\r\n");
    WriteFileText(dir + "\\open.txt", "match\r\n");
    /* Held without sharing, as another program may hold a file. */
    HANDLE lock = CreateFileA((dir + "\\locked.txt").c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    Grep grep("grep match " + dir);
    // The search waits for this message to be answered, so it must come before Text, which waits
    // for the end of the search.
    EXPECT_EQ(grep.Message().text, "Command grep: Cannopt open file " + dir + "\\locked.txt");
    std::string text = grep.Text();
    // Released only after the text is in, so that the file stays locked during the whole search.
    CloseHandle(lock);
    EXPECT_NE(text.find(dir + "\\open.txt\r\nLine 1: match\r\n\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("locked"), std::string::npos) << text;
    // The locked file counts as searched although nothing of it is listed.
    EXPECT_NE(text.find("\r\n2 files searched\r\n"), std::string::npos) << text;
}

TEST(GrepCommand, ADriveWithoutABackslashCannotBeWalked)
{
    SetCurrentDirectoryA("C:\\");
    Grep grep("grep x c:name.txt");
    // The name is relative to the drive's current directory and is reported as typed, not
    // resolved. The search still ends normally, with a heading and a count of 0.
    EXPECT_EQ(grep.Message().text, "Command grep: Internal error, c:name.txt is not a fully qualified file name.");
    std::string text = grep.Text();
    EXPECT_EQ(text, Grep_Heading("x", "c:name.txt") + "0 files searched\r\n");
}

TEST(GrepCommand, CancellingStopsAfterTheFileInProgress)
{
    std::string dir = FreshDir("grep_cancel");
    std::vector<HANDLE> locks;
    // Every file is locked, so whichever the search takes first brings up a message and holds it
    // there.
    for (char c = 'a'; c <= 'e'; c++) {
        std::string path = dir + "\\" + c + ".txt";
        WriteFileText(path, "match\r\n");
        locks.push_back(CreateFileA(path.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL));
    }
    Grep grep("grep match " + dir);
    /* The first file's message holds the search; Cancel is pressed on the
     * cancel box meanwhile (the message box's loop serves it). */
    HWND message = WaitForWindow("#32770", "Korvex grep", grep.thread.id);
    ASSERT_NE(message, nullptr);
    HWND cancel = WaitForWindow("#32770", "grep", grep.thread.id);
    ASSERT_NE(cancel, nullptr);
    EXPECT_NE(FindChild(cancel, NULL, ("Finding\r\nmatch\r\n" + dir + "\\*").c_str()), nullptr);
    // Cancel has to come before OK: answered first, the message would let the search go on to the
    // next locked file and its message.
    PressButton(cancel, "Cancel");
    PressButton(message, "OK");
    std::string text = grep.Text();
    for (HANDLE lock : locks)
        CloseHandle(lock);
    // The file in progress when Cancel was pressed is counted, the other four are not.
    EXPECT_NE(text.find("\r\n1 files searched\r\n"), std::string::npos) << text;
}

/* Lines as the C run-time's text streams read them (fgets into 1024
 * characters, the line end then removed): the listing must number and
 * show the same lines. */
TEST(GrepCommand, LinesAreThoseOfTheRuntimesTextStreams)
{
    std::string dir = FreshDir("grep_textmode");
    // The length 33 is given because the literal holds a NUL that would end it early. fgets takes
    // at most 1023 characters: 1023 a's fill it and leave their line end as an empty line, 1022
    // b's just fit with theirs, and 2100 c's come as 1023, 1023 and 54. Ctrl-Z ends a text stream,
    // so what follows it must not be listed.
    std::string bytes = std::string("cr lf\r\nlf\ntwo crs\r\r\nnul \0 inside\n", 33) + std::string(1023, 'a') +
                        "\r\n" + std::string(1022, 'b') + "\r\n" + std::string(2100, 'c') + "\r\r\n" +
                        "before ctrl-z\r\n\x1a" + "after ctrl-z\r\n";
    std::string path = dir + "\\f.txt";
    // Binary mode, so that each CR, LF and Ctrl-Z reaches the file as written.
    FILE *out = fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), out);
    fclose(out);

    // x? also matches nothing at all, so every line is listed, even the empty one, and the
    // numbering can be compared throughout.
    std::string expected = Grep_Heading("x?", path) + path + "\r\n";
    // Text mode is the point here: the run-time library itself supplies the expected lines.
    FILE *in = fopen(path.c_str(), "r");
    ASSERT_NE(in, nullptr);
    char line[1024];
    for (int number = 1; fgets(line, sizeof line, in); number++) {
        UtilsStripTrailingCRLF(line);
        char listed[160];
        // %.128s makes the same cut as the listing and stops at the NUL inside a line. Prefix, 128
        // characters and CR LF stay below 160, so the result is terminated.
        _snprintf(listed, sizeof listed, "Line %i: %.128s\r\n", number, line);
        expected += listed;
    }
    fclose(in);
    expected += "\r\n1 files searched\r\n";
    EXPECT_EQ(Grep("grep x? " + path).Text(), expected);
}

/* A link to a folder outside the tree is never entered: its files are
 * neither listed nor counted, and the outside folder stays as it was. */
TEST(GrepCommand, ADirectoryLinkIsNeverEntered)
{
    std::string outside = FreshDir("grep_link_outside");
    WriteFileText(outside + "\\o.txt", "match outside\r\n");
    std::string dir = Grep_Tree("grep_link");
    ASSERT_TRUE(MakeDirLink(dir + "\\sub\\link", outside));
    std::string text = Grep("grep -d match " + dir).Text();
    EXPECT_EQ(text.find("o.txt"), std::string::npos) << text;
    // The real folder beside the link must still be walked; passing over the link may not end the
    // search of sub.
    EXPECT_NE(text.find(dir + "\\sub\\deeper\\c.txt\r\n"), std::string::npos) << text;
    // The tree's own a, none, b and c; entering the link would make it 5.
    EXPECT_NE(text.find("\r\n4 files searched\r\n"), std::string::npos) << text;
    EXPECT_EQ(ReadFileText(outside + "\\o.txt"), "match outside\r\n");
}
