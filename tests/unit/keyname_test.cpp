/*
 * Checks that KeyName_Parse splits a text into a code from its two leading hex digits and the name
 * that follows, cut to the caller's buffer.
 */
#include <gtest/gtest.h>
#include <string>
#include "keyname.h"

TEST(KeyName, CodeFromTwoHexDigitsAndTheNameAfterThem)
{
    // Parsing stops after two digits: "70F1" gives 0x70 and "F1", although F and 1 are hex digits
    // too. Trailing blanks stay in the name.
    const struct { const char *text; int ok; unsigned short code; const char *name; } cases[] = {
        { "70F1       ", 1, 0x70, "F1       " },
        { "08Backspace", 1, 0x08, "Backspace" },
        { "6ENumpad .", 1, 0x6E, "Numpad ." },
        { "6eNumpad .", 1, 0x6E, "Numpad ." },
        { "20", 1, 0x20, "" },
        { "7", 0, 0, "" },
        { "G0Key", 0, 0, "" },
        { "", 0, 0, "" },
    };
    for (const auto &c : cases) {
        char name[KEYNAME_SIZE] = "";
        unsigned short code = 0;
        EXPECT_EQ(KeyName_Parse(c.text, name, sizeof name, &code), c.ok) << c.text;
        // For a refused text the return value alone counts.
        if (c.ok) {
            EXPECT_EQ(code, c.code) << c.text;
            EXPECT_STREQ(name, c.name);
        }
    }
}

TEST(KeyName, LongNameIsCutToTheField)
{
    char name[KEYNAME_SIZE];
    unsigned short code;
    ASSERT_EQ(KeyName_Parse("41A very long key name indeed", name, sizeof name, &code), 1);
    EXPECT_EQ(std::string(name), std::string("A very long key name indeed").substr(0, KEYNAME_SIZE - 1));
}
