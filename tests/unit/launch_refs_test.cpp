/*
 * Drives LaunchExpandRefs, which replaces %name% and %name|fallback% in a text, through a table of
 * inputs and one test of small buffers. The expansion asks the Lookup callback for values, and
 * Lookup answers from the fixed map in Environment, so the real environment plays no part. Success
 * is 1 with the text written; failure is 0 with an empty text.
 */
#include <gtest/gtest.h>
#include <string.h>
#include <map>
#include <string>
#include "launch_refs.h"

/* A small environment: EDITOR set, EMPTY set but empty, LONG of 255
 * characters, TOOLONG of 256 (does not fit a 256-character value). */
static const std::map<std::string, std::string> &Environment()
{
    static const std::map<std::string, std::string> env = {
        { "EDITOR", "vi" }, { "WINDIR", "C:\\WINDOWS" }, { "EMPTY", "" },
        { "LONG", std::string(255, 'L') }, { "TOOLONG", std::string(256, 'T') },
    };
    return env;
}

// Returns the value's length without its terminator, and 0 for an unknown name, so a set but empty
// variable looks like an unset one. A value that does not fit is not copied, yet its length is
// returned: TOOLONG gives 256 for a size of 256, which tells the caller it was too long.
static size_t Lookup(const char *name, size_t nameLength, char *value, size_t size, void *)
{
    auto it = Environment().find(std::string(name, nameLength));
    if (it == Environment().end())
        return 0;
    if (it->second.size() < size)
        memcpy(value, it->second.c_str(), it->second.size() + 1);
    return it->second.size();
}

struct RefCase {
    const char *text;
    const char *expected;   /* null: the expansion fails */
};

class LaunchRefs : public testing::TestWithParam<RefCase> {};

TEST_P(LaunchRefs, ExpandsLeftToRight)
{
    const RefCase &c = GetParam();
    char out[256];
    // Without a terminator in the buffer beforehand, the empty text after a failure must come from
    // the expansion itself.
    memset(out, 'x', sizeof out);
    int ok = LaunchExpandRefs(c.text, out, sizeof out, Lookup, nullptr);
    if (c.expected == nullptr) {
        EXPECT_EQ(ok, 0) << "got \"" << out << "\"";
        EXPECT_STREQ(out, "");
    } else {
        EXPECT_EQ(ok, 1);
        EXPECT_STREQ(out, c.expected);
    }
}

// The table keeps bare pointers into these strings, so they need static lifetime.
static const std::string kLong(255, 'L');
static const std::string kLongPlusOne = "%LONG%x";
static const std::string k255Plain(255, 'p');
static const std::string k256Plain(256, 'p');

// Pairs are taken from the left: in "%%%EDITOR%" the first two signs give "%" and the third opens
// the reference.
INSTANTIATE_TEST_SUITE_P(Table, LaunchRefs, testing::Values(
    RefCase{ "notepad.exe", "notepad.exe" },
    RefCase{ "", "" },
    RefCase{ "%WINDIR%\\notepad.exe", "C:\\WINDOWS\\notepad.exe" },
    RefCase{ "%EDITOR%%EDITOR%", "vivi" },
    RefCase{ "%UNSET%x", "x" },
    RefCase{ "%EDITOR|notepad%", "vi" },
    RefCase{ "%UNSET|notepad%", "notepad" },
    RefCase{ "%EMPTY|notepad%", "notepad" },
    RefCase{ "%EMPTY%", "" },
    RefCase{ "%UNSET|%", "" },
    RefCase{ "%|fallback%", "fallback" },
    RefCase{ "%UNSET|a|b%", "a|b" },
    RefCase{ "100%%", "100%" },
    RefCase{ "%%EDITOR%%", "%EDITOR%" },
    RefCase{ "50% off", "50% off" },
    RefCase{ "a%EDITOR", "a%EDITOR" },
    RefCase{ "%", "%" },
    RefCase{ "%EDITOR% 50%", "vi 50%" },
    RefCase{ "%%%EDITOR%", "%vi" },
    RefCase{ "%LONG%", kLong.c_str() },
    RefCase{ kLongPlusOne.c_str(), nullptr },
    RefCase{ "%TOOLONG%", nullptr },
    RefCase{ "%TOOLONG|x%", nullptr },
    RefCase{ k255Plain.c_str(), k255Plain.c_str() },
    RefCase{ k256Plain.c_str(), nullptr }));

/* The result never passes the buffer it is given, however small. */
TEST(LaunchRefsBounds, SmallBufferFailsWithoutWritingPastIt)
{
    char out[8];
    memset(out, '#', sizeof out);
    EXPECT_EQ(LaunchExpandRefs("%EDITOR%", out, 3, Lookup, nullptr), 1);
    EXPECT_STREQ(out, "vi");
    // "vix" needs four bytes with its terminator, one more than the limit of 3.
    EXPECT_EQ(LaunchExpandRefs("%EDITOR%x", out, 3, Lookup, nullptr), 0);
    EXPECT_EQ(out[3], '#');
    EXPECT_EQ(LaunchExpandRefs("abc", out, 3, Lookup, nullptr), 0);
    EXPECT_EQ(out[3], '#');
}
