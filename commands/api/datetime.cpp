/*
 * Date and Time: show the local clock, or set it from typed fields.  The
 * clock is reached through a pair of function pointers, so that a caller
 * (the tests) can put a clock of its own in place of the machine's.
 */
#include "apiint.h"

/* The window-free clock comparison reads SYSTEMTIMEs as ClockTimes. */
static_assert(sizeof(ClockTime) == sizeof(SYSTEMTIME), "ClockTime mirrors SYSTEMTIME");

static struct {
    ApiClockGet get;
    ApiClockSet set;
} apiClock = { GetLocalTime, SetLocalTime };

/* Puts get and set in place of the machine's clock; nulls restore it. */
extern "C" void WINAPI ApiClockSeam(ApiClockGet get, ApiClockSet set)
{
    apiClock.get = get ? get : GetLocalTime;
    apiClock.set = set ? set : SetLocalTime;
}

/* Sets the date from the text, keeping the time of day; 0 when the text or
 * the system refused it. */
static int DateTime_SetDate(const char *text)
{
    SYSTEMTIME now;
    apiClock.get(&now);
    if (!DateTextFields(text, now.wYear, &now.wDay, &now.wMonth, &now.wYear))
        return 0;
    return apiClock.set(&now) != 0;
}

/* Sets the time of day from the text, keeping the date and milliseconds. */
static int DateTime_SetTime(const char *text)
{
    SYSTEMTIME now;
    apiClock.get(&now);
    if (!TimeTextFields(text, &now.wHour, &now.wMinute, &now.wSecond))
        return 0;
    return apiClock.set(&now) != 0;
}

/* Runs the switch loop (only -?), applies the operands in the command's
 * order and shows the clock with the heading given. */
static DWORD DateTime_Run(LPVOID record, const char *usage, bool dateFirst, const char *heading)
{
    OwnedRecord command(record);
    CommandRecord *r = command.r;
    DWORD exit = 0;
    int index = Api_NoSwitches(command, usage, &exit);
    if (index == 0)
        return exit;
    int operands = r->argc - index;
    const char *first = operands >= 1 ? r->argv[index] : NULL;
    const char *second = operands >= 2 ? r->argv[index + 1] : NULL;
    /* The second operand is applied first. */
    if (second && !(dateFirst ? DateTime_SetTime(second) : DateTime_SetDate(second))) {
        ShowMessage(dateFirst ? "%s is not a valid time." : "%s is not a valid date.", second);
        return 1;
    }
    if (first && !(dateFirst ? DateTime_SetDate(first) : DateTime_SetTime(first))) {
        ShowMessage(dateFirst ? "%s is not a valid date." : "%s is not a valid time.", first);
        return 1;
    }
    SYSTEMTIME now;
    apiClock.get(&now);
    ShowInformation("%s %02i/%02i/%02i %02i:%02i:%02i", heading, now.wDay, now.wMonth, now.wYear % 100,
                now.wHour, now.wMinute, now.wSecond);
    return 0;
}

KORV_COMMAND(Date)
{
    return DateTime_Run(record, "date [dd/mm/yy [hh:mm:ss]]\r\n - set/display the PC date.", true,
                        "The date is");
}

KORV_COMMAND(Time)
{
    return DateTime_Run(record, "time [hh:mm:ss [dd/mm/yy]]\r\n - set/display the PC time.", false,
                        "The time is");
}
