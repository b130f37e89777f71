#include <gtest/gtest.h>
#include "command.h"

using namespace korvtest;

/* A directory link inside a tree is a leaf: no command walks through it to
 * the folder it points to.  Under Wine every call on the link acts on that
 * folder, so delete, copy and move leave the link where it is and say so;
 * attrib neither enters nor changes it.  A link inside the target tree is
 * not written through either. */
TEST(ApiLinks, NoFileCommandReachesTheFolderALinkPointsTo)
{
    struct LinkCase {
        std::string typed;          /* after the command word: the tree T, the target D */
        const char *title;
        int messages;               /* the tree that keeps its link cannot be removed */
        const char *skipped;        /* the link that "Skipped directory link" names, if any */
        bool targetLink;            /* E\T\sub is a link to the outside folder */
    };
    const LinkCase cases[] = {
        { "del -d -w0 T", "Delete", 1, "T\\link", false },
        { "move -d -w0 T D", "Move", 1, "T\\link", false },
        { "copy -d -w0 T D", "Copy", 0, "T\\link", false },
        { "copy -d -w0 T E", "Copy", 0, "E\\T\\sub", true },
        { "attrib -d -h+ -r+ T\\*.*", "Attribute", 0, nullptr, false },
    };
    WriteSettings("");
    int folder = 0;
    for (const LinkCase &c : cases) {
        /* A folder each: a link is not something FreshDir can clear. */
        std::string dir = FreshDir("api_links" + std::to_string(folder++));
        std::string outside = Path(dir, "outside"), tree = Path(dir, "T");
        MakeDir(outside);
        MakeFile(Path(outside, "outer.txt"), 5);
        MakeDir(Path(outside, "deep"));
        MakeFile(Path(outside, "deep\\outer2.txt"), 6);
        MakeDir(tree);
        MakeFile(Path(tree, "a.txt"), 1);
        MakeDir(Path(tree, "sub"));
        MakeFile(Path(tree, "sub\\b.txt"), 2);
        ASSERT_TRUE(MakeDirLink(Path(tree, "link"), outside));
        ASSERT_EQ(Attributes(Path(tree, "link")) & 0x410u, 0x410u);
        if (c.targetLink) {
            MakeDir(Path(dir, "E"));
            MakeDir(Path(dir, "E\\T"));
            ASSERT_TRUE(MakeDirLink(Path(dir, "E\\T\\sub"), outside));
        }
        Tree before = Snapshot(outside);

        SetCurrentDirectoryA(dir.c_str());
        const std::string &typed = c.typed;
        Command command(kBasicLibrary, typed);
        std::vector<std::string> texts;
        EXPECT_EQ(command.MessagesUntilBox(c.title, &texts), c.messages) << typed;
        std::string text = command.BoxText(c.title);
        EXPECT_EQ(command.Exit(), 0u) << typed;
        EXPECT_EQ(Snapshot(outside), before) << typed << "\n" << text;
        EXPECT_EQ(Attributes(outside), FILE_ATTRIBUTE_DIRECTORY) << typed;
        EXPECT_EQ(CountOf(text, "outer"), 0) << typed << "\n" << text;
        if (c.skipped)
            EXPECT_TRUE(HasLine(text, "Skipped directory link " + Path(dir, c.skipped)))
                << typed << "\n"
                << text;
        else
            EXPECT_EQ(CountOf(text, "Skipped"), 0) << typed << "\n" << text;
        EXPECT_EQ(Attributes(Path(tree, "link")) & 0x410u, 0x410u) << typed;
        SetCurrentDirectoryA("C:\\");
    }
}
