/*
 * Runs ScanMatches over file contents handed to it in pieces of various sizes and requires the
 * same lines and line numbers as ReferenceMatches finds. A last test checks the limit on matches
 * per file.
 */
#include <gtest/gtest.h>
#include <ctype.h>
#include <string>
#include "grepregex.h"
#include "../fuzz/regex_reference.h"

static std::string Scan_Line(size_t length, char fill = 'q')
{
    return std::string(length, fill);
}

TEST(RegexScan, LinesMatchAsATextStreamReadsThemWhateverTheBlocks)
{
    // Maps a character to its lower case; the patterns below are written in lower case to suit. A
    // null map keeps the case.
    unsigned char fold[256];
    for (int i = 0; i < 256; i++)
        fold[i] = (unsigned char)tolower(i);
    // Many lines have lengths close to 1023 or a multiple of it, to try the places where a long
    // line is divided. The literal is split after "\x1a" because the "a" that follows would be
    // read as another hex digit.
    const std::string files[] = {
        "",
        "abc\r\nxabc\nab\rc\r\r\nlast abc",
        "one\r\ntwo abc\r\n\x1a" "after the end abc\r\n",
        "nul\0abc in it\nabc\0\nx\r\x1a",
        Scan_Line(1022) + "abc\n" + Scan_Line(1020) + "abc\r\n" + Scan_Line(1023) + "\nabc\n",
        Scan_Line(1023) + "\r\n" + Scan_Line(2046) + "\r\n" + Scan_Line(1021) + "ab\rc\n" + Scan_Line(3000),
        "ABC\nAbC\r\nfoo 123 bar\n9\n  abc  \nzz\n" + Scan_Line(5000, 'a') + "bc\n",
        Scan_Line(700000, 'x') + "abc\r\n" + Scan_Line(1023 * 600, 'y') + "\r\n" + "abc",
    };
    const char *patterns[] = { "", "abc", "b|zz", "[0-9]", "c$", "^a", "(ab)+c", "q*abc", "z?", "[^q]" };
    // The last file has 1313810 bytes, so even a read of 1 << 20 = 1048576 does not take it in
    // whole.
    const std::vector<size_t> readings[] = { { 1 << 20 }, { 1, 7, 4096, 3 }, { 1023, 1024, 1 } };
    for (const char *pattern : patterns) {
        RegexProgram *program = RegexCompile(pattern, nullptr);
        ASSERT_NE(program, nullptr) << pattern;
        for (const std::string &file : files) {
            for (const unsigned char *map : { (const unsigned char *)nullptr, (const unsigned char *)fold }) {
                FoundLines expected = ReferenceMatches(program, map, file);
                for (const std::vector<size_t> &reads : readings) {
                    FoundLines got = ScanMatches(program, map, file, reads);
                    ASSERT_EQ(got, expected) << "pattern " << pattern << ", file of " << file.size()
                                             << " bytes, case " << (map ? "ignored" : "kept")
                                             << ", first read " << reads[0];
                }
            }
        }
        RegexFree(program);
    }
}

TEST(RegexScan, AFileStopsAfterSixtyFourMatches)
{
    std::string file;
    for (int i = 1; i <= 200; i++)
        file += (i % 2 ? "hit " : "miss ") + std::to_string(i) + "\r\n";
    RegexProgram *program = RegexCompile("hit", nullptr);
    FoundLines got = ScanMatches(program, nullptr, file, { 1 << 20 });
    ASSERT_EQ(got.size(), 64u);
    EXPECT_EQ(got[0], std::make_pair(1u, std::string("hit 1")));
    EXPECT_EQ(got[63], std::make_pair(127u, std::string("hit 127")));
    RegexFree(program);
}
