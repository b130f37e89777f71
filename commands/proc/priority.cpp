/*
 * priority: shows the priority class of a process, after setting it when a
 * priority is given.  Setting always ends by showing the class that the
 * process has afterwards.
 */
#include "procint.h"
#include "perfdata.h"

/* The priority classes of the arguments 0 to 3. */
static const DWORD priorityClasses[] = {
    IDLE_PRIORITY_CLASS, NORMAL_PRIORITY_CLASS, HIGH_PRIORITY_CLASS, REALTIME_PRIORITY_CLASS,
};

/* The calls that read and set a class; the tests put their own in place. */
static struct {
    ProcPriorityGet get;
    ProcPrioritySet set;
} prioritySystem = { GetPriorityClass, SetPriorityClass };

/* Puts get and set in place of the system's; nulls restore them. */
extern "C" void WINAPI ProcPrioritySeam(ProcPriorityGet get, ProcPrioritySet set)
{
    prioritySystem.get = get ? get : GetPriorityClass;
    prioritySystem.set = set ? set : SetPriorityClass;
}

/* Sets the class of the argument; 0 with the exit code in *exit when the
 * command ends here.  A class that the system refuses is reported and the
 * command goes on. */
static int Priority_Set(DWORD pid, const char *argument, DWORD *exit)
{
    uint32_t level;
    *exit = 2;
    if (!ProcParseUnsigned(argument, &level)) {
        ShowMessage("The priority \"%s\" is not a valid integer.", argument);
        return 0;
    }
    if (level > 3) {
        ShowMessage("Unrecogonised priority %u.  The priority must be from 0 to 3\r\n"
                    "0 - Idle\r\n1 - Normal\r\n2 - High\r\n3 - Realtime\r\n", level);
        return 0;
    }
    HANDLE process = OpenProcess(PROCESS_SET_INFORMATION, FALSE, pid);
    if (process == NULL) {
        ShowMessage("Cannot open the process %lu.", pid);
        return 0;
    }
    if (!prioritySystem.set(process, priorityClasses[level]))
        ShowMessage("Cannot set the priority for process %lu.", pid);
    CloseHandle(process);
    return 1;
}

/* Shows the class of the process; the exit code. */
static DWORD Priority_Show(DWORD pid)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, pid);
    if (process == NULL) {
        ShowMessage("Cannot open the process %lu.", pid);
        return 2;
    }
    DWORD priorityClass = prioritySystem.get(process);
    switch (priorityClass) {
    case NORMAL_PRIORITY_CLASS:
        ShowMessage("Priority of process %lu is NORMAL.", pid);
        break;
    case IDLE_PRIORITY_CLASS:
        ShowMessage("Priority of process %lu is IDLE.", pid);
        break;
    case HIGH_PRIORITY_CLASS:
        ShowMessage("Priority of process %lu is HIGH.", pid);
        break;
    case REALTIME_PRIORITY_CLASS:
        ShowMessage("Priority of process %lu is REALTIME.", pid);
        break;
    default:
        ShowMessage("Priority of process %lu is %lu.", pid, priorityClass);
        break;
    }
    CloseHandle(process);
    return 0;
}

KORV_COMMAND(Priority)
{
    OwnedRecord command(record);
    CommandRecord *r = command.r;
    const OneSwitch priority = { "priority", "priority <Process ID> [<priority>]", procInstance, false };
    DWORD exit = 0;
    int index = OneSwitch_Read(priority, r, &exit);
    if (index == 0)
        return exit;
    if (!UtilsCheckArgc(r->argc - index, 1, 2, "priority"))
        return 1;
    uint32_t pid;
    if (!ProcParseUnsigned(r->argv[index], &pid)) {
        ShowMessage("The Process ID \"%s\" is not a valid integer.", r->argv[index]);
        return 2;
    }
    if (r->argc - index == 2 && !Priority_Set(pid, r->argv[index + 1], &exit))
        return exit;
    return Priority_Show(pid);
}
