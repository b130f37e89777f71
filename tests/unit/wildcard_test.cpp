#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include "wildcard.h"

struct WildCase {
    const char *pattern, *name, *target;
    bool fileName;          /* name and extension apart */
    const char *expected;   /* null: the name cannot be formed */
};

static void PrintTo(const WildCase &c, std::ostream *os)
{
    *os << (c.fileName ? "file name " : "string ") << c.pattern << " " << c.name << " " << c.target;
}

class WildComplete : public testing::TestWithParam<WildCase> {};

TEST_P(WildComplete, FormsTheTargetName)
{
    const WildCase &c = GetParam();
    /* Copies with nothing after their terminator, so that a read past the
     * end of a text is caught by the sanitizers. */
    std::string pattern = c.pattern, name = c.name, target = c.target;
    char out[260];
    memset(out, 'x', sizeof out);
    int ok = c.fileName ? Wild_CompleteFileName(pattern.c_str(), name.c_str(), target.c_str(), out, sizeof out)
                        : Wild_CompleteString(pattern.c_str(), name.c_str(), target.c_str(), out, sizeof out);
    if (c.expected) {
        EXPECT_EQ(ok, 1);
        EXPECT_STREQ(out, c.expected);
    } else {
        EXPECT_EQ(ok, 0) << "gave " << out;
    }
    EXPECT_EQ(pattern, c.pattern);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(target, c.target);
}

INSTANTIATE_TEST_SUITE_P(Table, WildComplete, testing::Values(
    /* The examples of the rule. */
    WildCase{ "*.txt", "report.txt", "*.bak", true, "report.bak" },
    WildCase{ "a?c.*", "abc.txt", "x?z.*", true, "xbz.txt" },
    WildCase{ "*.txt", "report.txt", "backup.dat", true, "backup.dat" },
    WildCase{ "*.txt", "report.txt", "?x.txt", true, nullptr },
    WildCase{ "*", "readme", "*.old", true, nullptr },
    /* Whole paths, as the copy command hands them over. */
    WildCase{ "C:\\A\\*.TXT", "C:\\A\\FOO.TXT", "C:\\B\\*.BAK", true, "C:\\B\\FOO.BAK" },
    WildCase{ "C:\\A\\*.TXT", "C:\\A\\FOO.TXT", "C:\\B\\KEEP.ME", true, "C:\\B\\KEEP.ME" },
    WildCase{ "C:\\A\\*.*", "C:\\A\\README", "C:\\B\\*.*", true, "C:\\B\\README" },
    WildCase{ "*.*", "make.file.txt", "*.old", true, "make.file.old" },
    WildCase{ "*.c", "main.c", "*", true, "main.c" },
    /* An extension that comes out empty takes its dot away. */
    WildCase{ "*.*", "readme", "*.*", true, "readme" },
    /* "?" beyond the end of a shorter name adds nothing. */
    WildCase{ "ab??", "ab", "x??", false, "x" },
    WildCase{ "?????.*", "ab.c", "?????.*", true, "ab.c" },
    /* The string form keeps the dot as an ordinary character. */
    WildCase{ "*", "readme", "*.old", false, "readme" },
    WildCase{ "a*", "abc", "z*", false, "zbc" },
    WildCase{ "??", "ab", "?-?", false, "a-b" },
    WildCase{ "abc", "abc", "x?", false, nullptr },
    WildCase{ "abc", "abc", "xyz", false, "xyz" }));

TEST(WildComplete, ResultThatDoesNotFitIsRefused)
{
    std::string name(250, 'n');
    char out[260];
    EXPECT_EQ(Wild_CompleteString("*", name.c_str(), "prefix\\*", out, sizeof out), 1);
    EXPECT_EQ(strlen(out), 257u);
    EXPECT_EQ(Wild_CompleteString("*", name.c_str(), "longer\\prefix\\*", out, sizeof out), 0);
    EXPECT_EQ(Wild_CompleteFileName("*.t", (name + ".t").c_str(), "longer\\prefix\\*.t", out, sizeof out), 0);
    std::string target(300, 't');
    EXPECT_EQ(Wild_CompleteString("*", "a", target.c_str(), out, sizeof out), 0);
    char small[4];
    EXPECT_EQ(Wild_CompleteFileName("*.txt", "a.txt", "*.bak", small, sizeof small), 0);
    EXPECT_EQ(Wild_CompleteFileName("*.txt", "a.txt", "*.b", small, sizeof small), 1);
    EXPECT_STREQ(small, "a.b");
}

struct ExtCase {
    const char *path;
    const char *ext;    /* null: none */
};

TEST(WildFindExt, LastDotOfTheLastComponent)
{
    const ExtCase cases[] = {
        { "c:\\dir.x\\file", nullptr },
        { "a.b.c", ".c" },
        { ".profile", nullptr },
        { "c:\\home\\.profile", ".profile" },
        { "file.", "." },
        { "plain", nullptr },
        { "", nullptr },
    };
    for (const ExtCase &c : cases) {
        const char *ext = Wild_FindExt(c.path);
        if (c.ext)
            EXPECT_STREQ(ext, c.ext) << c.path;
        else
            EXPECT_EQ(ext, nullptr) << c.path;
    }
}
