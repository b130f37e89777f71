/*
 * Checks what ft and findtext put in their box for text and binary searches: headings, line
 * numbers, offsets, limits and counts. FindText_Report runs a command that is expected to succeed,
 * and FindText_Heading builds the opening that exact comparisons need. Two tests work out the
 * expected text on their own, one by reading the file with fgets and one by filling a model of the
 * box with FindText_OneByOne. Tests for refused texts, a locked file and cancelling drive the
 * command directly, since they must answer a message or another box before or instead of reading
 * the result.
 */
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <algorithm>
#include <string.h>
#include "command.h"
#include "korvutil.h"

using namespace korvtest;

// Reads the FindText box and expects exit code 0. A command that also raises a message, as for a
// file that cannot be opened, needs that message handled first and so cannot use this.
static std::string FindText_Report(const std::string &typed)
{
    Command ft(kBasicLibrary, typed);
    std::string text = ft.BoxText("FindText");
    EXPECT_EQ(ft.Exit(), 0u) << typed;
    return text;
}

// The pattern is the full path the command works out, not the operand typed: "*.txt" appears with
// its folder, and a folder alone appears with \*.* behind it.
static std::string FindText_Heading(const std::string &text, const std::string &pattern)
{
    return "Find Text\r\n\"" + text + "\"\r\nin file\r\n" + pattern + "\r\n\r\n";
}

TEST(Findtext, ListsMatchingLinesOfEachFileThenTheCount)
{
    WriteSettings("");
    std::string dir = FreshDir("ft_basic");
    WriteFileText(Path(dir, "a.txt"), "hello world\r\nnothing\r\nsay hello\r\n");
    WriteFileText(Path(dir, "b.txt"), "nothing here\r\n");
    WriteFileText(Path(dir, "c.dat"), "hello\r\n");
    MakeDir(Path(dir, "sub"));
    WriteFileText(Path(dir, "sub\\d.txt"), "unix\nline ends\nhello there");
    SetCurrentDirectoryA(dir.c_str());
    std::string pattern = Path(dir, "*.txt");
    // b.txt has no match, so it is not named but still counts as searched. Without -d neither sub
    // nor, because of the pattern, c.dat is looked at.
    EXPECT_EQ(FindText_Report("ft hello *.txt"),
              FindText_Heading("hello", pattern) + Path(dir, "a.txt") +
                  "\r\nLine 1: hello world\r\nLine 3: say hello\r\n\r\n2 files searched\r\n");
    /* Subdirectories first; the files of one directory in the system's order. */
    std::string text = FindText_Report("findtext -d hello " + dir);
    EXPECT_EQ(text.rfind(FindText_Heading("hello", Path(dir, "*.*")) + Path(dir, "sub\\d.txt") +
                         "\r\nLine 3: hello there\r\n\r\n", 0), 0u) << text;
    EXPECT_NE(text.find(Path(dir, "a.txt") + "\r\nLine 1: hello world\r\nLine 3: say hello\r\n\r\n"),
              std::string::npos) << text;
    EXPECT_NE(text.find(Path(dir, "c.dat") + "\r\nLine 1: hello\r\n\r\n"), std::string::npos) << text;
    // The count with its line end is 18 characters. All four files are counted, b.txt without a
    // match among them.
    EXPECT_TRUE(text.size() > 18 && text.compare(text.size() - 18, 18, "4 files searched\r\n") == 0) << text;
}

TEST(Findtext, IgnoringCaseFindsEveryCase)
{
    WriteSettings("");
    std::string dir = FreshDir("ft_case");
    WriteFileText(Path(dir, "a.txt"), "hello\r\nHELLO\r\nHeLLo\r\nhelo\r\n");
    // Each command ends in a blank because the path is appended to it. "helo" is in the file to
    // show that a near match is not listed.
    const std::pair<const char *, std::vector<const char *>> cases[] = {
        { "ft -i HeLLo ", { "Line 1: hello", "Line 2: HELLO", "Line 3: HeLLo" } },
        { "ft HeLLo ", { "Line 3: HeLLo" } },
        { "ft -b -i HELLO ", { "Offset        0,00000000 in " } },
    };
    for (const auto &c : cases) {
        std::string text = FindText_Report(c.first + Path(dir, "a.txt"));
        for (const char *line : c.second)
            EXPECT_NE(text.find(line), std::string::npos) << c.first << "\n" << text;
        // Characters 3 and 4 of the command tell whether it begins with -b; that mode gives an
        // offset and no "Line" at all. Otherwise exactly the expected lines may appear, so plain
        // "ft HeLLo" must list one.
        EXPECT_EQ(CountOf(text, "Line "), c.first[3] == '-' && c.first[4] == 'b' ? 0 : (int)c.second.size())
            << text;
    }
}

TEST(Findtext, SixtyFourMatchesAFileAndLinesCutAt128)
{
    WriteSettings("");
    std::string dir = FreshDir("ft_limits");
    std::string many;
    for (int i = 1; i <= 100; i++)
        many += "match " + std::to_string(i) + "\r\n";
    WriteFileText(Path(dir, "many.txt"), many);
    // 300 characters in all. The listed line keeps the first 128, "match" and 123 times w, and
    // HasLine wants the whole line, so one character more or less fails.
    std::string wide = "match" + std::string(295, 'w');
    WriteFileText(Path(dir, "wide.txt"), "first\r\n" + wide + "\r\n");
    std::string text = FindText_Report("ft match " + Path(dir, "many.txt"));
    EXPECT_EQ(CountOf(text, "Line "), 64) << text;
    EXPECT_TRUE(HasLine(text, "Line 64: match 64")) << text;
    EXPECT_TRUE(HasLine(text, "Stopping after 64 matches")) << text;
    text = FindText_Report("ft match " + Path(dir, "wide.txt"));
    EXPECT_TRUE(HasLine(text, "Line 2: " + wide.substr(0, 128))) << text;
}

TEST(Findtext, LongLinesContinueAsTheNextLine)
{
    WriteSettings("");
    std::string dir = FreshDir("ft_longline");
    /* 16,383 characters make a line; the rest of a longer one is the next. */
    std::string line = std::string(16383, 'a') + "tail";
    WriteFileText(Path(dir, "long.txt"), line + "\r\nafter tail\r\n");
    std::string text = FindText_Report("ft tail " + Path(dir, "long.txt"));
    EXPECT_TRUE(HasLine(text, "Line 2: tail")) << text;
    EXPECT_TRUE(HasLine(text, "Line 3: after tail")) << text;
    /* A text that spans the cut is in neither line. */
    text = FindText_Report("ft aat " + Path(dir, "long.txt"));
    EXPECT_EQ(CountOf(text, "Line "), 0) << text;
}

TEST(Findtext, BinaryModeGivesTheFirstOffsetOfEachFile)
{
    WriteSettings("");
    std::string dir = FreshDir("ft_binary");
    for (const char *name : { "one.exe", "two.exe" })
        WriteFileText(Path(dir, name), std::string("MZ\x90\0\3\0", 6) + std::string(5000, '\0') + "MZ again");
    WriteFileText(Path(dir, "short.exe"), "M");
    std::string text = FindText_Report("ft -b MZ " + Path(dir, "*.exe"));
    EXPECT_TRUE(HasLine(text, "Offset        0,00000000 in " + Path(dir, "one.exe"))) << text;
    EXPECT_TRUE(HasLine(text, "Offset        0,00000000 in " + Path(dir, "two.exe"))) << text;
    EXPECT_EQ(CountOf(text, "Offset"), 2) << "once per file; the file shorter than the text has none";
    // short.exe counts as searched although it is shorter than the text.
    EXPECT_TRUE(HasLine(text, "3 files searched")) << text;
}

TEST(Findtext, AnOccurrenceAcrossTwoReadsIsFound)
{
    WriteSettings("");
    std::string dir = FreshDir("ft_span");
    /* Across the 16,384 bytes of one read, and across a larger block. */
    for (int at : { 16380, 262140, 300000 }) {
        std::string path = Path(dir, "f" + std::to_string(at) + ".bin");
        WriteFileText(path, std::string(at, 'x') + "NEEDLE" + std::string(10, 'y'));
        char expected[80];
        // The offset appears twice, in decimal padded to 8 places and in hexadecimal with 8
        // digits: 16380 gives "   16380,00003ffc".
        snprintf(expected, sizeof expected, "Offset %8i,%08x in ", at, at);
        std::string text = FindText_Report("ft -b NEEDLE " + path);
        EXPECT_TRUE(HasLine(text, expected + path)) << text;
    }
    /* In text mode a line that crosses the end of a block is searched whole. */
    std::string lines;
    // Lines are 101 bytes with their ends, so the one with index 2595 begins at 262095, and 45
    // times x puts NEEDLE at 262140. 45 + 6 + 48 keeps that line at 99 characters like the others.
    // Its number is 2596, as numbering starts at 1.
    for (int i = 0; i < 3000; i++)
        lines += i == 2595 ? std::string(45, 'x') + "NEEDLE" + std::string(48, 'x') + "\r\n"
                           : std::string(99, 'x') + "\r\n";
    ASSERT_EQ(lines.find("NEEDLE"), 262140u);
    WriteFileText(Path(dir, "lines.txt"), lines);
    std::string text = FindText_Report("ft NEEDLE " + Path(dir, "lines.txt"));
    EXPECT_TRUE(HasLine(text, "Line 2596: " + std::string(45, 'x') + "NEEDLE" + std::string(48, 'x'))) << text;
}

TEST(Findtext, TextsThatCannotBeSearchedAreRefused)
{
    WriteSettings("");
    std::string dir = FreshDir("ft_refused");
    WriteFileText(Path(dir, "a.txt"), "text\r\n");
    // 256 characters is one more than allowed. The first two messages say FINDTEXT although ft was
    // typed, while the one about too few arguments repeats the word typed. An empty text is
    // refused only with -b, as the last check shows.
    const std::pair<std::string, std::string> cases[] = {
        { "ft " + std::string(256, 'q') + " " + Path(dir, "a.txt"),
          "Command FINDTEXT: The search text is longer than 255 characters." },
        { "ft -b \"\" " + Path(dir, "a.txt"), "Command FINDTEXT: An empty text cannot be searched for with -b." },
        { "ft text", "Command FT: Too few arguments were given." },
    };
    for (const auto &c : cases) {
        Command ft(kBasicLibrary, c.first);
        EXPECT_EQ(ft.Message().text, c.second) << c.first;
        EXPECT_EQ(ft.Exit(), 1u);
    }
    /* An empty text is in every line. */
    std::string text = FindText_Report("ft \"\" " + Path(dir, "a.txt"));
    EXPECT_TRUE(HasLine(text, "Line 1: text")) << text;
}

TEST(Findtext, AFileThatCannotBeOpenedIsReportedAndTheSearchGoesOn)
{
    WriteSettings("");
    std::string dir = FreshDir("ft_locked");
    WriteFileText(Path(dir, "a.txt"), "word\r\n");
    WriteFileText(Path(dir, "b.txt"), "word\r\n");
    WriteFileText(Path(dir, "c.txt"), "word\r\n");
    // Share mode 0 keeps the command from opening b.txt as long as this handle is open, so it may
    // be closed only after the box has been read.
    HANDLE locked = CreateFileA(Path(dir, "b.txt").c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(locked, INVALID_HANDLE_VALUE);
    Command ft(kBasicLibrary, "ft word " + Path(dir, "*.txt"));
    /* The display box is open from the start; the message comes during the walk. */
    EXPECT_EQ(ft.Message().text, "Command FINDTEXT: Cannot find the file " + Path(dir, "b.txt") + ".");
    std::string text = ft.BoxText("FindText");
    CloseHandle(locked);
    EXPECT_EQ(CountOf(text, "Line 1: word"), 2) << text;
    // The file that could not be opened is included in the count.
    EXPECT_TRUE(HasLine(text, "3 files searched")) << text;
}

/* Lines as the C run-time's text streams read them (fgets into 16,384
 * characters, the line end then removed): the listing must number and
 * show the same lines, and a Ctrl-Z ends the file.  Binary mode reads the
 * bytes and finds the text behind the Ctrl-Z. */
TEST(Findtext, LinesAreThoseOfTheRuntimesTextStreams)
{
    WriteSettings("");
    std::string dir = FreshDir("ft_textmode");
    // The length 59 keeps the zeros in the first part. Behind it come lines at the edge of fgets:
    // 16,383 times x fills one read and leaves the line end to be read as an empty line, which
    // takes a number of its own. The line of y has its x as the last character that fits. The line
    // of z is cut in two, and only the second half holds an x.
    std::string bytes = std::string("x cr lf\r\nx lf\nx two crs\r\r\nx lone\rcr\r\nnul \0 x hidden\nx nul\0\n", 59) +
                        std::string(16383, 'x') + "\r\n" + std::string(16382, 'y') + "x\r\n" +
                        std::string(20000, 'z') + "x\r\r\n" + "x before ctrl-z\r\n\x1a" + "x after ctrl-z\r\n";
    std::string path = Path(dir, "f.txt");
    ASSERT_TRUE(WriteFileText(path, bytes));

    std::string expected = FindText_Heading("x", path) + path + "\r\n";
    FILE *in = fopen(path.c_str(), "r");
    ASSERT_NE(in, nullptr);
    static char line[16384];
    // The number goes up for lines without an x too, since the listing gives a line's place in the
    // file and not its place among the matches.
    for (int number = 1; fgets(line, sizeof line, in); number++) {
        UtilsStripTrailingCRLF(line);
        // strchr stops at a zero, so the x in "nul \0 x hidden" is not seen and that line is not
        // expected.
        if (strchr(line, 'x') == nullptr)
            continue;
        // The longest entry is well below 160: 5 for "Line ", the number, 2 for ": ", at most 128
        // of the line and 2 for its end. That matters because _snprintf writes no closing zero
        // when the buffer is full.
        char listed[160];
        _snprintf(listed, sizeof listed, "Line %i: %.128s\r\n", number, line);
        expected += listed;
    }
    fclose(in);
    expected += "\r\n1 files searched\r\n";
    std::string text = FindText_Report("ft x " + path);
    EXPECT_EQ(text, expected);
    EXPECT_EQ(text.find("after ctrl-z"), std::string::npos) << text;
    // The quotes make the two words one text. It stands only behind the Ctrl-Z, so text mode finds
    // nothing even when case is ignored.
    EXPECT_EQ(FindText_Report("ft -i \"X AFTER\" " + path).find("Line "), std::string::npos);

    char offset[80];
    // The position is taken from the bytes written, line ends and Ctrl-Z included, which is how
    // binary mode counts.
    size_t at = bytes.find("x after ctrl-z");
    snprintf(offset, sizeof offset, "Offset %8i,%08x in ", (int)at, (int)at);
    text = FindText_Report("ft -b \"x after\" " + path);
    EXPECT_TRUE(HasLine(text, offset + path)) << text;
}

/* What one addition per piece (the heading, each file's lines, the summary)
 * leaves in a box of 262,144 characters: a piece goes in whole, else line
 * by line as long as the box takes them. */
struct FindText_OneByOne {
    std::string box;
    // Takes the text whole or not at all; a text that fills the box to exactly the limit still
    // fits.
    bool Add(const std::string &text)
    {
        if (box.size() + text.size() > DISPLAY_TEXT_LIMIT)
            return false;
        box += text;
        return true;
    }
    // When the piece does not fit whole, its lines go in until the first that does not, and the
    // rest of that piece is dropped. Later pieces are still tried: the summary of 20 characters
    // may fit where a line of 117 did not.
    void Piece(const std::string &piece)
    {
        if (Add(piece))
            return;
        for (size_t at = 0; at < piece.size();) {
            size_t end = piece.find("\r\n", at);
            // The line end belongs to the line, so a line is never split from it; a last line
            // without one runs to the end of the piece.
            end = end == std::string::npos ? piece.size() : end + 2;
            if (!Add(piece.substr(at, end - at)))
                break;
            at = end;
        }
    }
};

/* The box's text goes in in batches: near the limit each file's lines
 * must still go in as they would have alone, none lost and none reordered. */
TEST(Findtext, NearTheBoxsLimitEveryFileGoesInAsItWouldHaveAlone)
{
    WriteSettings("");
    std::string dir = FreshDir("ft_limit");
    std::string body;
    // Each line has a letter of its own, a to t, so that a lost or exchanged line shows in the
    // comparison. A file's lines come to about 2,350 characters and 150 files to more than
    // 350,000, which overfills the box.
    for (int line = 0; line < 20; line++)
        body += "needle " + std::string(100, (char)('a' + line)) + "\r\n";
    for (int i = 0; i < 150; i++)
        WriteFileText(Path(dir, "f" + std::to_string(1000 + i) + ".txt"), body);
    std::string pattern = Path(dir, "*.txt");

    FindText_OneByOne expected;
    expected.Piece(FindText_Heading("needle", pattern));
    WIN32_FIND_DATAA find;
    // The expected text follows the order in which the system returns the files, as the command
    // does, not the order in which they were made.
    HANDLE handle = FindFirstFileA(pattern.c_str(), &find);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    do {
        std::string piece = Path(dir, find.cFileName) + "\r\n";
        for (int line = 0; line < 20; line++)
            piece += "Line " + std::to_string(line + 1) + ": needle " + std::string(100, (char)('a' + line)) + "\r\n";
        expected.Piece(piece + "\r\n");
    } while (FindNextFileA(handle, &find));
    FindClose(handle);
    expected.Piece("150 files searched\r\n");
    // The longest line here is 118 characters, so a full box has less room than that left. Without
    // this check the test could pass without ever reaching the limit.
    ASSERT_GT(expected.box.size(), DISPLAY_TEXT_LIMIT - 200) << "the box is to fill";

    std::string text = FindText_Report("ft needle " + pattern);
    EXPECT_EQ(text.size(), expected.box.size());
    // A plain comparison with the first differing position, as EXPECT_EQ would print both texts in
    // full.
    EXPECT_TRUE(text == expected.box) << "differs from the box filled piece by piece at "
                                      << std::mismatch(text.begin(), text.end(), expected.box.begin()).first - text.begin();
}

/* The cancel box says where the search is and how far it has come; what
 * waits for the box when the user cancels goes in: each file searched
 * before the cancel is listed. */
TEST(Findtext, TheCancelBoxShowsTheFolderAndCountAndACancelListsEveryFileSearched)
{
    WriteSettings("");
    std::string dir = FreshDir("ft_cancel_lines");
    MakeDir(Path(dir, "sub"));
    // All files are in sub and none at the top, so the folder shown in the cancel box must be sub
    // as soon as a count appears. The number is large so that the search is still going on when
    // the box is read.
    for (int i = 0; i < 8000; i++)
        WriteFileText(Path(dir, "sub\\f" + std::to_string(i) + ".txt"), "a needle here\r\n");
    Command ft(kBasicLibrary, "ft -d needle " + Path(dir, "*.txt"));
    HWND cancel = ft.CancelBox("FindText");
    ASSERT_NE(cancel, nullptr);
    std::string status;
    // The count is not in the status from the start. The last status read is kept in the variable
    // outside, so the checks below look at the same text that ended the wait.
    WaitUntil([&] {
        status = WindowText(GetDlgItem(cancel, 399));
        return status.find(" files searched") != std::string::npos;
    });
    std::vector<std::string> lines = SplitLines(status);
    ASSERT_EQ(lines.size(), 4u) << status;
    EXPECT_EQ(lines[0], "Finding");
    EXPECT_EQ(lines[1], "needle");
    EXPECT_EQ(lines[2], Path(dir, "sub"));
    EXPECT_GT(atoi(lines[3].c_str()), 0) << lines[3];
    PressButton(cancel, "Cancel");
    std::string text = ft.BoxText("FindText");
    EXPECT_EQ(ft.Exit(), 0u);
    std::string last = text.substr(text.rfind("\r\n", text.size() - 3) + 2);
    // The search may finish before the cancel takes effect; then the line is "N files searched"
    // and the number stands at its start. Otherwise it follows the 16 characters of "Cancelled
    // after ".
    int searched = atoi(last.c_str() + (last.rfind("Cancelled after ", 0) == 0 ? 16 : 0));
    EXPECT_GT(searched, 0) << last;
    /* A slow cancel may meet a full box first; then the box holds what
     * fitted. */
    if (text.size() + 128 < DISPLAY_TEXT_LIMIT) {
        // Each file holds one matching line, so the lines listed must equal the files counted;
        // fewer would mean that text still waiting for the box was dropped.
        EXPECT_EQ(CountOf(text, "Line 1: a needle here\r\n"), searched) << last;
    }
}
