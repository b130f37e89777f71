/*
 * Checks three string helpers: stepping through a comma-separated list, recognising a command name
 * and taking the directory from a program path. Extensions_Next works as an iterator: it fills the
 * name, says through fits whether it was whole, and returns where to go on, or null at the end.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "libnames.h"

struct ListCase {
    const char *list;
    std::vector<std::string> names;
};

// Blanks around a name are dropped and blanks inside it stay, so two names without a comma between
// them are one. Empty entries are skipped.
TEST(ExtensionsList, NamesEndOnlyAtCommas)
{
    const ListCase cases[] = {
        { "", {} },
        { " , ,", {} },
        { "korvcalc.dll", { "korvcalc.dll" } },
        { "korvcalc.dll, korvgrep.dll", { "korvcalc.dll", "korvgrep.dll" } },
        { "korvcalc.dll korvgrep.dll", { "korvcalc.dll korvgrep.dll" } },
        { ",,a.dll,,, b.dll ,", { "a.dll", "b.dll" } },
        { "c:\\my libs\\x.dll,y.dll", { "c:\\my libs\\x.dll", "y.dll" } },
        { "x.dll   ,y.dll", { "x.dll", "y.dll" } },
    };
    for (const auto &c : cases) {
        std::vector<std::string> names;
        char name[LIBRARY_NAME_SIZE];
        int fits = 0;
        for (const char *next = Extensions_Next(c.list, name, sizeof name, &fits); next;
             next = Extensions_Next(next, name, sizeof name, &fits)) {
            EXPECT_TRUE(fits);
            names.push_back(name);
        }
        EXPECT_EQ(names, c.names) << "list \"" << c.list << "\"";
    }
}

// fits starts at 1 and must turn to 0 for the cut name, then back to 1 for the next one.
TEST(ExtensionsList, LongNameIsCutAndReportedAndTheNextStillFollows)
{
    std::string list = std::string(300, 'x') + ",next.dll";
    char name[LIBRARY_NAME_SIZE];
    int fits = 1;
    const char *next = Extensions_Next(list.c_str(), name, sizeof name, &fits);
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(fits);
    EXPECT_EQ(std::string(name), std::string(255, 'x'));
    next = Extensions_Next(next, name, sizeof name, &fits);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(fits);
    EXPECT_STREQ(name, "next.dll");
}

// After the capital, lower-case letters and digits may follow: "Md5" passes, while "DllMain" fails
// at its second capital.
TEST(CommandName, OnlyACapitalisedWordIsACommand)
{
    const struct { const char *name; int command; } cases[] = {
        { "Dir", 1 }, { "Netgetconnection", 1 }, { "Md5", 1 }, { "X", 1 },
        { "DllMain", 0 }, { "AboutProc", 0 }, { "dir", 0 }, { "", 0 },
        { "C:\\tools\\tool", 0 }, { "Tool.exe", 0 }, { "Dir@4", 0 }, { "\xc4rger", 0 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(Dispatch_IsCommandName(c.name), c.command) << c.name;
}

// A directory too long for the buffer comes out empty, not cut: 255 characters and the terminator
// fill the 256 bytes, 256 characters do not fit.
TEST(LaunchDirectory, TextBeforeTheLastBackslash)
{
    const struct { std::string program, directory; } cases[] = {
        { "c:\\tools\\tool", "c:\\tools" },
        { "c:\\tool", "c:" },
        { "tool", "" },
        { "\\tool", "" },
        { "a\\b\\c\\", "a\\b\\c" },
        { std::string(255, 'd') + "\\tool", std::string(255, 'd') },
        { std::string(256, 'd') + "\\tool", "" },
    };
    for (const auto &c : cases) {
        char directory[256];
        Launch_Directory(c.program.c_str(), directory, sizeof directory);
        EXPECT_EQ(std::string(directory), c.directory) << c.program;
    }
}
