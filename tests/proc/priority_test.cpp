#include <gtest/gtest.h>
#include "proctest.h"

using namespace korvtest;
using namespace proctest;

// These have the signatures of GetPriorityClass and SetPriorityClass. WINAPI has to stay on both
// sides: on 32-bit x86 it makes the called function clear the stack.
typedef DWORD (WINAPI *PriorityGet)(HANDLE process);
typedef BOOL (WINAPI *PrioritySet)(HANDLE process, DWORD priorityClass);
typedef void (WINAPI *PrioritySeam)(PriorityGet get, PrioritySet set);

/* What priority asked of the system.  The realtime class never reaches it:
 * that class is kept here and read back from here. */
static struct {
    // Classes in the order of the requests, refused and realtime ones included.
    std::vector<DWORD> setCalls;
    bool realtime = false;          /* the test's process "raised" to realtime */
    // Makes a set fail with ERROR_ACCESS_DENIED. It is tested before the realtime class, so it
    // refuses that one too.
    bool refuse = false;
} seamState;

// The request is recorded before its outcome is decided, so setCalls shows what was asked for even
// when the process keeps its class.
static BOOL WINAPI Seam_Set(HANDLE process, DWORD priorityClass)
{
    seamState.setCalls.push_back(priorityClass);
    if (seamState.refuse) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (priorityClass == REALTIME_PRIORITY_CLASS) {
        seamState.realtime = true;
        return TRUE;
    }
    return SetPriorityClass(process, priorityClass);
}

// The realtime flag answers for whatever handle is passed, not just for the process that was
// raised, and holds until the next SetUp.
static DWORD WINAPI Seam_Get(HANDLE process)
{
    if (seamState.realtime)
        return REALTIME_PRIORITY_CLASS;
    return GetPriorityClass(process);
}

class Priority : public testing::Test {
protected:
    void SetUp() override
    {
        seamState = {};
        /* The seam of korvproc.def, exported by ordinal only. */
        seam = (PrioritySeam)(void *)GetProcAddress(LoadLibraryA("korvproc.dll"), MAKEINTRESOURCEA(3));
        ASSERT_NE(seam, nullptr);
        seam(Seam_Get, Seam_Set);
    }
    void TearDown() override
    {
        if (seam)
            seam(NULL, NULL);
    }
    PrioritySeam seam = nullptr;
};

// Built on the Priority fixture so that setCalls can show that a rejected line never got as far as
// setting a class.
class PriorityMessages : public Priority, public testing::WithParamInterface<MessageCase> {};

/* 4294967292 is no process here (nor on Windows, where IDs are far smaller). */
TEST_P(PriorityMessages, ShowTheTextAndEndTheCommand)
{
    CheckMessageCase("korvproc.dll", GetParam());
    EXPECT_TRUE(seamState.setCalls.empty());
}

// The exit codes follow the kind of answer: 0 for help, 1 for an unknown flag or a wrong number of
// arguments, 2 for a value that is malformed, out of range or names no process. 4294967296 is 2 to
// the power of 32, one more than 32 bits hold, so it fails as a number, while 4294967292 still
// fits and fails only when the process is opened.
INSTANTIATE_TEST_SUITE_P(Priority, PriorityMessages, testing::Values(
    MessageCase{ "ps -?", "Korvex Process Functions", "ps", 0 },
    MessageCase{ "ps -? 12 x", "Korvex Process Functions", "ps", 0 },
    MessageCase{ "PS -x", "Korvex Process Functions", "Command ps: Unknown flag X.", 1 },
    MessageCase{ "priority -?", "Korvex Process Functions", "priority <Process ID> [<priority>]", 0 },
    MessageCase{ "Priority -q 4 1", "Korvex Process Functions", "Command priority: Unknown flag Q.", 1 },
    MessageCase{ "priority", "Korvex", "Command priority requires from 1 to 2 arguments.", 1 },
    MessageCase{ "priority 1 2 3", "Korvex", "Command priority requires from 1 to 2 arguments.", 1 },
    MessageCase{ "priority abc", "Korvex Process Functions",
                         "The Process ID \"abc\" is not a valid integer.", 2 },
    MessageCase{ "priority 12abc 1", "Korvex Process Functions",
                         "The Process ID \"12abc\" is not a valid integer.", 2 },
    MessageCase{ "priority 4294967296", "Korvex Process Functions",
                         "The Process ID \"4294967296\" is not a valid integer.", 2 },
    MessageCase{ "priority 123 7", "Korvex Process Functions",
                         "Unrecogonised priority 7.  The priority must be from 0 to 3\r\n0 - Idle\r\n"
                         "1 - Normal\r\n2 - High\r\n3 - Realtime\r\n", 2 },
    MessageCase{ "priority 123 x", "Korvex Process Functions",
                         "The priority \"x\" is not a valid integer.", 2 },
    MessageCase{ "priority 123 -1", "Korvex Process Functions",
                         "The priority \"-1\" is not a valid integer.", 2 },
    MessageCase{ "priority 4294967292", "Korvex Process Functions",
                         "Cannot open the process 4294967292.", 2 },
    MessageCase{ "priority 4294967292 1", "Korvex Process Functions",
                         "Cannot open the process 4294967292.", 2 }),
    CaseName);

/* Each level sets its class on a real process and then shows the class
 * that the process has; without a level the class is only shown. */
TEST_F(Priority, SetsTheClassOfATestProcessAndShowsWhatItHasAfterwards)
{
    TestProcess child;
    ASSERT_NE(child.Pid(), 0u);
    const std::string pid = std::to_string(child.Pid());
    const struct {
        const char *level;
        DWORD priorityClass;
        const char *shown;
    } cases[] = { { "0", IDLE_PRIORITY_CLASS, "IDLE" }, { "2", HIGH_PRIORITY_CLASS, "HIGH" },
                  { "", HIGH_PRIORITY_CLASS, "HIGH" }, { "1", NORMAL_PRIORITY_CLASS, "NORMAL" } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.level);
        Command command("korvproc.dll", "priority " + pid + " " + c.level);
        MsgBoxInfo info = command.Message();
        EXPECT_EQ(info.text, "Priority of process " + pid + " is " + c.shown + ".");
        EXPECT_EQ(command.Exit(), 0u);
        EXPECT_EQ(child.PriorityClass(), c.priorityClass);
    }
    /* A class without a name of its own is shown as its number. */
    ASSERT_TRUE(SetPriorityClass(child.info.hProcess, BELOW_NORMAL_PRIORITY_CLASS));
    Command command("korvproc.dll", "priority " + pid);
    EXPECT_EQ(command.Message().text, "Priority of process " + pid + " is 16384.");
    EXPECT_EQ(command.Exit(), 0u);
    EXPECT_EQ(seamState.setCalls, std::vector<DWORD>({ 0x40, 0x80, 0x20 }));
}

/* The realtime class is asked for with its value; the seam keeps it from
 * the machine and answers it back. */
TEST_F(Priority, RealtimeAsksForClass256AndShowsRealtime)
{
    TestProcess child;
    const std::string pid = std::to_string(child.Pid());
    Command command("korvproc.dll", "priority " + pid + " 3");
    EXPECT_EQ(command.Message().text, "Priority of process " + pid + " is REALTIME.");
    EXPECT_EQ(command.Exit(), 0u);
    EXPECT_EQ(seamState.setCalls, std::vector<DWORD>({ REALTIME_PRIORITY_CLASS }));
    EXPECT_EQ(child.PriorityClass(), (DWORD)NORMAL_PRIORITY_CLASS);
}

TEST_F(Priority, AClassTheSystemRefusesIsReportedAndTheClassStillShown)
{
    TestProcess child;
    const std::string pid = std::to_string(child.Pid());
    seamState.refuse = true;
    Command command("korvproc.dll", "priority " + pid + " 2");
    EXPECT_EQ(command.Message().text, "Cannot set the priority for process " + pid + ".");
    EXPECT_EQ(command.Message().text, "Priority of process " + pid + " is NORMAL.");
    EXPECT_EQ(command.Exit(), 0u);
    EXPECT_EQ(child.PriorityClass(), (DWORD)NORMAL_PRIORITY_CLASS);
}
