/* Tab completes the last word of the command box as a path, pressed on
 * the X display as a user presses it. */
#include <gtest/gtest.h>
#include "hostrun.h"

using namespace korvtest;

/* A tree of the test's own: files, a directory, a name with a blank. */
static std::string MakeTree()
{
    std::string tree = FreshDir("tab");
    for (const char *file : { "apple.txt", "april notes.txt", "banana.txt", "sub\\inner.txt" }) {
        // The directory has to exist before the file inside it is written.
        if (strchr(file, '\\'))
            CreateDirectoryA((tree + "\\sub").c_str(), NULL);
        WriteFileText(tree + "\\" + file, "x");
    }
    // Sorts between apple.txt and "april notes.txt", so that going through the matches for "ap"
    // passes a directory and a name that needs quotes.
    CreateDirectoryA((tree + "\\apricot").c_str(), NULL);
    return tree;
}

struct Press {
    const char *keys;               /* xdotool key names */
    std::string after;              /* the box after them; "$" stands for the tree */
};

struct TabCase {
    const char *name;
    std::string typed;              /* "$" stands for the tree */
    std::vector<Press> presses;
};

// gtest finds this by its name and prints the case's name in reports in place of its raw contents.
static void PrintTo(const TabCase &c, std::ostream *os) { *os << c.name; }

// Replaces only the first $, so a text can name the tree once; a text without one comes back
// unchanged.
static std::string WithTree(std::string text, const std::string &tree)
{
    size_t at = text.find('$');
    if (at != std::string::npos)
        text.replace(at, 1, tree);
    return text;
}

class TabComplete : public testing::TestWithParam<TabCase> {};

TEST_P(TabComplete, CompletesTheLastWord)
{
    const TabCase &c = GetParam();
    std::string tree = MakeTree();
    HostRun host;
    ASSERT_TRUE(host.Start("", tree));
    ASSERT_TRUE(host.Show());
    HWND edit = FindWindowExA(host.Combo(), NULL, "Edit", NULL);
    TypeText(edit, WithTree(c.typed, tree).c_str());
    ASSERT_TRUE(host.PressXKeys(""));
    // The presses build on each other: each Tab starts from the text and the place among the
    // matches that the one before left.
    for (const Press &press : c.presses) {
        std::string expected = WithTree(press.after, tree);
        ASSERT_TRUE(RunXdotool(std::string("key ") + press.keys));
        // The key reaches the window by way of the X server after xdotool has returned, so the
        // text is waited for.
        EXPECT_TRUE(WaitUntil([&] { return WindowText(edit) == expected; }))
            << "after " << press.keys << ": \"" << WindowText(edit) << "\", expected \"" << expected << "\"";
    }
    // Neither Tab nor a word without a match may hide the host or bring up a message.
    EXPECT_TRUE(host.Visible());
    EXPECT_EQ(WaitForMsgBox(0, 0), nullptr);
}

// The expected texts fix the rules: a directory gets a closing backslash, a name with a blank gets
// quotes, and a quote the user opened is closed. After the last match Tab returns to the first,
// and shift+Tab on a fresh word begins with the last. A single match stays as it is on a second
// Tab.
INSTANTIATE_TEST_SUITE_P(Table, TabComplete, testing::Values(
    TabCase{ "EachTabTheNextMatchInOrder", "type $\\ap", {
        { "Tab", "type $\\apple.txt" },
        { "Tab", "type $\\apricot\\" },
        { "Tab", "type \"$\\april notes.txt\"" },
        { "Tab", "type $\\apple.txt" } } },
    TabCase{ "ShiftTabGoesBack", "type $\\AP", {
        { "shift+Tab", "type \"$\\april notes.txt\"" },
        { "shift+Tab", "type $\\apricot\\" },
        { "Tab", "type \"$\\april notes.txt\"" } } },
    TabCase{ "RelativeToTheCurrentDirectory", "copy ban", {
        { "Tab", "copy banana.txt" },
        { "Tab", "copy banana.txt" } } },
    TabCase{ "QuotedWordStaysQuoted", "type \"$\\apr", {
        { "Tab", "type \"$\\apricot\\\"" } } },
    TabCase{ "IntoADirectory", "type sub\\", {
        { "Tab", "type sub\\inner.txt" } } },
    TabCase{ "TypingStartsANewCompletion", "type b", {
        { "Tab", "type banana.txt" },
        { "space a p Tab", "type banana.txt apple.txt" } } },
    TabCase{ "NoMatchChangesNothing", "type zz", {
        { "Tab", "type zz" },
        { "x", "type zzx" } } },
    TabCase{ "EmptyBoxCompletesNothing", "", {
        { "Tab x", "x" } } }),
    [](const testing::TestParamInfo<TabCase> &info) { return std::string(info.param.name); });
