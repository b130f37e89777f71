/* The whole parser: abbreviations read from the settings file, and the
 * user told in a message box when a line cannot run. */
#include <gtest/gtest.h>
#include "korvtest.h"
#include "parse.h"
#include "cmdline_cases.h"

using namespace korvtest;

// Holds no state of its own; each record of CmdlineCases becomes a separate test.
class ParseCommandLineTable : public testing::TestWithParam<CmdlineCase> {};

TEST_P(ParseCommandLineTable, GivesTheRecordOrTellsTheUser)
{
    const CmdlineCase &c = GetParam();
    // Written before the parser starts, as the parser reads the abbreviations from there.
    WriteSettings("[Abbreviations]\r\n" + c.abbreviations + "\r\n");

    CommandRecord *record = (CommandRecord *)HeapAlloc(GetProcessHeap(), 0, sizeof *record);
    // Neither 0 nor 1, so a result that was never stored cannot pass.
    int parsed = -1;
    // The parser needs its own thread because its message box blocks it until this thread presses
    // OK. The lambda writes to parsed by reference, so the result may be read only after the Join
    // below.
    Thread parser = StartThread([&] {
        parsed = ParseCommandLine(c.typed.c_str(), record);
        return 0;
    });

    if (!c.message.empty()) {
        HWND box = WaitForMsgBox(parser.id);
        ASSERT_NE(box, nullptr) << "expected the message " << c.message;
        MsgBoxInfo info = ReadMsgBox(box);
        EXPECT_EQ(info.caption, "Korvex");
        EXPECT_EQ(info.text, c.message);
        EXPECT_EQ(info.icon, "warning");
        PressButton(box, "OK");
    }
    ASSERT_TRUE(Join(parser));

    // A case without arguments stands for a line that must be refused; the record is then not
    // looked at.
    if (c.argv.empty()) {
        EXPECT_EQ(parsed, 0);
    } else {
        ASSERT_EQ(parsed, 1);
        // Must hold before the loop, which uses argc to index the expected arguments.
        ASSERT_EQ(record->argc, (int)c.argv.size());
        for (int i = 0; i < record->argc; i++)
            EXPECT_EQ(record->argv[i], c.argv[i]) << "argument " << i;
        EXPECT_EQ(record->tail, c.tail);
    }
    HeapFree(GetProcessHeap(), 0, record);
}

INSTANTIATE_TEST_SUITE_P(Table, ParseCommandLineTable, testing::ValuesIn(CmdlineCases()),
                         [](const testing::TestParamInfo<CmdlineCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(HostMessage, CutsALongTextAt255Characters)
{
    WriteSettings("");
    std::string line(600, 'q');
    Thread shower = StartThread([&] {
        HostMessage("Out of memory: %s", line.c_str());
        return 0;
    });
    HWND box = WaitForMsgBox(shower.id);
    ASSERT_NE(box, nullptr);
    std::string text = ReadMsgBox(box).text;
    // The prefix takes 15 characters, so 240 of the 600 q's remain.
    EXPECT_EQ(text.size(), 255u);
    EXPECT_EQ(text.substr(0, 16), "Out of memory: q");
    PressButton(box, "OK");
    ASSERT_TRUE(Join(shower));
}

TEST(FormExportName, LowersThenRaisesTheFirstLetter)
{
    // Input and expected name; the empty one has no first letter to raise and stays empty.
    const char *cases[][2] = {
        { "dir", "Dir" }, { "DIR", "Dir" }, { "dIR", "Dir" }, { "findtext", "Findtext" }, { "", "" },
    };
    for (auto &c : cases) {
        char name[32];
        FormExportName(c[0], name, sizeof name);
        EXPECT_STREQ(name, c[1]);
    }
}
