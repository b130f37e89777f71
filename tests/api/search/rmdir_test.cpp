/*
 * Runs rd on a folder that still holds a file and on one that does not exist, and checks that each
 * message is the command's own line followed by a reason, and that the two reasons differ.
 */
#include <gtest/gtest.h>
#include "command.h"

using namespace korvtest;

// The system's messages end in a line break, which is cut off so that the text can be found inside
// a longer message.
static std::string SystemText(DWORD error)
{
    char text[512] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, error, 0, text, sizeof text,
                   NULL);
    std::string out = text;
    while (!out.empty() && (out.back() == '\r' || out.back() == '\n'))
        out.pop_back();
    return out;
}

/* The Part's line stays first; the system's reason tells a folder that is
 * not empty from one that is missing. */
TEST(Rmdir, AFolderThatIsNotEmptyGetsTheSystemsReason)
{
    WriteSettings("");
    std::string dir = FreshDir("rmdir_reason");
    MakeDir(Path(dir, "full"));
    MakeFile(Path(dir, "full\\f.txt"), 3);
    std::string texts[2];
    const std::string names[2] = { Path(dir, "full"), Path(dir, "missing") };
    for (int i = 0; i < 2; i++) {
        Command rd(kBasicLibrary, "rd " + names[i]);
        MsgBoxInfo message = rd.Message();
        EXPECT_EQ(rd.Exit(), 1001u) << names[i];
        std::string first = "Cannot remove directory \"" + names[i] + "\"\r\n";
        // A search from position 0 backwards can match only at the start, so this is a test for a
        // prefix.
        ASSERT_EQ(message.text.rfind(first, 0), 0u) << message.text;
        texts[i] = message.text.substr(first.size());
        EXPECT_FALSE(texts[i].empty()) << names[i];
    }
    EXPECT_NE(texts[0].find(SystemText(ERROR_DIR_NOT_EMPTY)), std::string::npos) << texts[0];
    EXPECT_NE(texts[0], texts[1]);
    EXPECT_TRUE(Exists(Path(dir, "full\\f.txt")));
}
