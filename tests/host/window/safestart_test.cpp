/* Safe start: a library that faulted while loading, or whose commands
 * faulted three times, is held back at the next start, named, and brought
 * back with load. */
#include <gtest/gtest.h>
#include "hostrun.h"

using namespace korvtest;

// The reports and the libs box are expected to name the libraries in this order.
static const char *kSettings =
    "[Extensions]\nExtensions=korvcalc.dll, hostfault.dll, hostbadload.dll\n";

static const char *kBadLoad =
    "The library hostbadload.dll faulted while it was loading and is not loaded.  Korvex will "
    "not load it at its next start either; type \"load hostbadload.dll\" to try it again.";

static const char *kHeldBack =
    "Korvex has not loaded these libraries, which faulted:\r\n"
    "hostfault.dll (its commands faulted 3 times)\r\n"
    "hostbadload.dll (it faulted while loading)\r\n"
    "Type \"load NAME\" to bring one back.";

/* The text of the libs box, which is closed again. */
static std::string LibsText(HostRun &host)
{
    // The box is closed and waited for before the text is returned, so that the next call cannot
    // find the old box. If no box opens, the empty string makes the caller's comparison fail.
    host.Enter("libs");
    HWND box = WaitForWindow(nullptr, "Korvex Libraries");
    if (box == NULL)
        return "";
    std::string text = DisplayBoxText(box);
    PressButton(box, "OK");
    WaitGone(box);
    return text;
}

/* Faults three commands of hostfault.dll; each report is answered. */
static void FaultThrice(HostRun &host)
{
    for (int i = 0; i < 3; i++) {
        host.Enter("nullwrite");
        std::string text = host.AnswerMessage().text;
        // "Command " has 8 characters and "NULLWRITE" has 9, so 17 are compared; the rest of the
        // report is left open. A missing report gives an empty text and fails here too.
        EXPECT_EQ(text.substr(0, 17), "Command NULLWRITE") << text;
    }
}

// One HostRun goes through three starts in the same directory with the same settings text. The
// first collects the faults, the second must hold both libraries back, and the third must hold
// back only the one that load did not bring back.
TEST(HostSafeStart, FaultingLibrariesAreHeldBackAtTheNextStart)
{
    HostRun host;
    ASSERT_TRUE(host.Start(kSettings));
    // This message comes during start-up and has to be answered before commands can be entered.
    EXPECT_EQ(host.AnswerMessage().text, kBadLoad);
    ASSERT_TRUE(host.Running()) << "a library that faults while loading leaves the host running";
    FaultThrice(host);
    EXPECT_EQ(LibsText(host), "Libraries loaded:\r\nkorvcalc.dll\r\nhostfault.dll (faulted 3 times)\r\n");
    ASSERT_TRUE(host.Close());

    // The settings written again still list all three libraries, so holding two of them back must
    // come from what the host recorded in the run before.
    ASSERT_TRUE(host.Start(kSettings));
    EXPECT_EQ(host.AnswerMessage().text, kHeldBack);
    // Half a second is given for a second message to turn up; one message per library would be
    // caught here.
    EXPECT_EQ(WaitForMsgBox(0, 500), nullptr) << "one message names them all";
    EXPECT_EQ(LibsText(host), "Libraries loaded:\r\nkorvcalc.dll\r\n"
                              "Held back (type \"load NAME\" to bring one back):\r\n"
                              "hostfault.dll (held back: its commands faulted 3 times)\r\n"
                              "hostbadload.dll (held back: it faulted while loading)\r\n");
    // The event exists before the command is entered, so the command can find it by name. It is
    // manual-reset and starts unsignalled; the command is expected to log its start, and to log
    // its end after SetEvent.
    HANDLE hold = CreateEventA(NULL, TRUE, FALSE, "KorvexHostTestHold");
    host.Enter("hold");
    EXPECT_TRUE(host.WaitLog("korvcalc.dll Hold started")) << "every other library works";
    SetEvent(hold);
    EXPECT_TRUE(host.WaitLog("korvcalc.dll Hold done"));
    CloseHandle(hold);
    // The command of a held-back library must still be known by name: the answer says which
    // library it belongs to and how to load it, and no fault report appears.
    host.Enter("nullwrite");
    EXPECT_EQ(host.AnswerMessage().text, "nullwrite is a command of hostfault.dll, which is not "
                                         "loaded.  Type \"load hostfault.dll\" to use it.");

    /* load brings it back with its count cleared, and it stays back on the
     * next start. */
    host.Enter("load hostfault.dll");
    EXPECT_EQ(host.AnswerMessage().text, "Library hostfault.dll loaded.");
    // The loaded entry no longer carries "(faulted 3 times)", which shows that the count was
    // cleared. The other library stays held back, since load named just one.
    EXPECT_EQ(LibsText(host), "Libraries loaded:\r\nkorvcalc.dll\r\nhostfault.dll\r\n"
                              "Held back (type \"load NAME\" to bring one back):\r\n"
                              "hostbadload.dll (held back: it faulted while loading)\r\n");
    ASSERT_TRUE(host.Close());
    ASSERT_TRUE(host.Start(kSettings));
    // Had the cleared count not been kept across the restart, hostfault.dll would be listed here
    // again.
    EXPECT_EQ(host.AnswerMessage().text,
              "Korvex has not loaded these libraries, which faulted:\r\n"
              "hostbadload.dll (it faulted while loading)\r\n"
              "Type \"load NAME\" to bring one back.");
    EXPECT_EQ(LibsText(host), "Libraries loaded:\r\nkorvcalc.dll\r\nhostfault.dll\r\n"
                              "Held back (type \"load NAME\" to bring one back):\r\n"
                              "hostbadload.dll (held back: it faulted while loading)\r\n");
}

/* Two faults are not three: the library loads at the next start, its
 * count kept, and the third fault holds it back. */
TEST(HostSafeStart, FaultsCountAcrossStarts)
{
    HostRun host;
    ASSERT_TRUE(host.Start("[Extensions]\nExtensions=hostfault.dll\n"));
    // Each fault report is answered before the next line is entered. The count is then 2, one
    // short of the three that hold a library back.
    for (int i = 0; i < 2; i++) {
        host.Enter("divide");
        host.AnswerMessage();
    }
    ASSERT_TRUE(host.Close());
    ASSERT_TRUE(host.Start("[Extensions]\nExtensions=hostfault.dll\n"));
    EXPECT_EQ(WaitForMsgBox(0, 500), nullptr) << "two faults hold nothing back";
    EXPECT_EQ(LibsText(host), "Libraries loaded:\r\nhostfault.dll (faulted 2 times)\r\n");
    // The third fault falls in the second run: 2 kept from the first and 1 now make 3, so the next
    // start must hold the library back. A count begun afresh at each start would be 1 here.
    host.Enter("divide");
    host.AnswerMessage();
    ASSERT_TRUE(host.Close());
    ASSERT_TRUE(host.Start("[Extensions]\nExtensions=hostfault.dll\n"));
    EXPECT_EQ(host.AnswerMessage().text,
              "Korvex has not loaded these libraries, which faulted:\r\n"
              "hostfault.dll (its commands faulted 3 times)\r\n"
              "Type \"load NAME\" to bring one back.");
}
