#include <gtest/gtest.h>
#include "command.h"

using namespace korvtest;

/* COM1 of a Wine prefix is /dev/ttyS0: a read with nothing attached never
 * returns, so a command that opened it would hold its thread for ever. */
struct DeviceCase {
    const char *typed;      /* "%s" stands for the test folder */
    const char *word;       /* the command word as the message shows it */
    const char *device;     /* the path the message names, "%s" as above */
};

static std::string DeviceCase_Fill(const char *text, const std::string &dir)
{
    std::string out = text;
    size_t at = out.find("%s");
    return at == std::string::npos ? out : out.replace(at, 2, dir);
}

TEST(ReadingCommands, RefuseADeviceNameAndReturnAtOnce)
{
    WriteSettings("");
    std::string dir = FreshDir("device_names");
    WriteFileText(Path(dir, "a.txt"), "text\r\n");
    SetCurrentDirectoryA(dir.c_str());
    const DeviceCase cases[] = {
        { "type com1", "TYPE", "%s\\com1" },
        { "type -d %s\\COM1.txt", "TYPE", "%s\\COM1.txt" },
        { "type %s\\nul", "TYPE", "%s\\nul" },
        { "print lpt1", "PRINT", "%s\\lpt1" },
        { "ft text com1", "FT", "%s\\com1" },
        { "findtext -b text %s\\aux.log", "FINDTEXT", "%s\\aux.log" },
        { "comp a.txt com1", "COMP", "%s\\com1" },
        { "compare con.txt a.txt", "COMPARE", "%s\\con.txt" },
        { "comp -a a.txt prn", "COMP", "%s\\prn" },
    };
    for (const DeviceCase &c : cases) {
        std::string typed = DeviceCase_Fill(c.typed, dir);
        Command command(kBasicLibrary, typed);
        MsgBoxInfo message = command.Message();
        EXPECT_EQ(message.text, std::string("Command ") + c.word + ": " + DeviceCase_Fill(c.device, dir) +
                                    " is the name of a device, not of a file.")
            << typed;
        EXPECT_EQ(command.Exit(), 1u) << typed;
    }
}
