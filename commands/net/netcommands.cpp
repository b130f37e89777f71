/*
 * netconnect, netdisconnect and netgetconnection: redirections of local
 * device names to network resources through the WNet calls, each outcome
 * in one message box.  A failure is judged and reported from the code that
 * the call returns: the calls do not always set the thread's last error as
 * well (Wine's leave it as it was).
 */
#include <string.h>
#include "netint.h"

#define NET_CONNECT_TEXT_SIZE 64    /* netconnect's device, service, user and password */
#define NET_DEVICE_SIZE 128         /* the device of netdisconnect and netgetconnection */
#define NET_REMOTE_SIZE 128         /* the remote name that netgetconnection reads */

static struct {
    NetAddConnection add;
    NetCancelConnection cancel;
    NetGetConnection get;
} wnet = { WNetAddConnection2A, WNetCancelConnectionA, WNetGetConnectionA };

/* Puts the three calls in place of the system's; nulls restore them. */
extern "C" void WINAPI NetWNetSeam(NetAddConnection add, NetCancelConnection cancel, NetGetConnection get)
{
    wnet.add = add ? add : WNetAddConnection2A;
    wnet.cancel = cancel ? cancel : WNetCancelConnectionA;
    wnet.get = get ? get : WNetGetConnectionA;
}

/* Copies argument number "number" into its buffer; 0 after a message when
 * it is longer than the buffer holds, or empty where it may not be. */
static int Net_Argument(char *out, size_t size, const char *argument, int number, const char *name,
                        bool mayBeEmpty = false)
{
    if (!mayBeEmpty && !UtilsCheckArgNull(argument, number, name))
        return 0;
    if (strlen(argument) >= size) {
        ShowMessage("Command %s: argument %i may not be longer than %i characters.", name, number,
                    (int)size - 1);
        return 0;
    }
    strcpy(out, argument);
    return 1;
}

/* The device of netdisconnect and netgetconnection, upper-cased: exactly
 * one operand after the one switch.  The index of the operand, or 0 when
 * the command is to end with *exit. */
static int Net_ReadDevice(const OneSwitch &command, CommandRecord *r, char *device, DWORD *exit)
{
    int index = OneSwitch_Read(command, r, exit);
    if (index == 0)
        return 0;
    *exit = 1;
    if (!UtilsCheckArgc(r->argc - index, 1, 1, command.name) ||
        !Net_Argument(device, NET_DEVICE_SIZE, r->argv[index], 1, command.name))
        return 0;
    CharUpperA(device);
    return index;
}

/* Cancels the device's connection; when files are open on it, asks first
 * and forces it after Yes.  False when the user keeps the connection (the
 * command then ends with no further message); otherwise true with the
 * result of the last cancel in *result. */
static bool Net_BreakConnection(const char *device, DWORD *result)
{
    *result = wnet.cancel(device, FALSE);
    if (*result != ERROR_OPEN_FILES)
        return true;
    if (Net_AskYesNo("%s\r\nDo you want to break the connection anyway?",
                     ErrorCodeText(ERROR_OPEN_FILES).text) != IDYES)
        return false;
    *result = wnet.cancel(device, TRUE);
    return true;
}

KORV_COMMAND(Netconnect)
{
    OwnedRecord command(record);
    CommandRecord *r = command.r;
    const OneSwitch netconnect = { "NetConnect", "netconnect <device> <service> [<userid>] [<password>]",
                                   netInstance, true };
    DWORD exit = 0;
    int index = OneSwitch_Read(netconnect, r, &exit);
    if (index == 0)
        return exit;
    int count = r->argc - index;
    char device[NET_CONNECT_TEXT_SIZE], service[NET_CONNECT_TEXT_SIZE];
    char user[NET_CONNECT_TEXT_SIZE] = "", password[NET_CONNECT_TEXT_SIZE] = "";
    if (!UtilsCheckArgc(count, 2, 4, netconnect.name) ||
        !Net_Argument(device, sizeof device, r->argv[index], 1, netconnect.name) ||
        !Net_Argument(service, sizeof service, r->argv[index + 1], 2, netconnect.name) ||
        (count >= 3 && !Net_Argument(user, sizeof user, r->argv[index + 2], 3, netconnect.name, true)) ||
        (count >= 4 && !Net_Argument(password, sizeof password, r->argv[index + 3], 4, netconnect.name, true)))
        return 1;
    CharUpperA(device);

    /* An old connection of the device is replaced; only open files on it
     * stop the command here. */
    DWORD cancelled;
    if (!Net_BreakConnection(device, &cancelled))
        return 1;

    char comment[] = "Korvex";
    NETRESOURCEA resource = {};
    resource.dwScope = RESOURCE_GLOBALNET;
    resource.dwType = RESOURCETYPE_ANY;
    resource.dwDisplayType = RESOURCEDISPLAYTYPE_SHARE;
    resource.dwUsage = RESOURCEUSAGE_CONNECTABLE;
    resource.lpLocalName = device;
    resource.lpRemoteName = service;
    resource.lpComment = comment;
    resource.lpProvider = NULL;
    DWORD result = wnet.add(&resource, password, user, 0);
    if (result != NO_ERROR) {
        ShowMessage("Cannot connect %s to %s.  The error was:\r\n%s", device, service,
                    ErrorCodeText(result).text);
        return 1;
    }
    ShowMessage("%s connected to %s.", device, service);
    return 0;
}

KORV_COMMAND(Netdisconnect)
{
    OwnedRecord command(record);
    const OneSwitch netdisconnect = { "NetDisconnect", "netdisconnect <device>", netInstance, true };
    char device[NET_DEVICE_SIZE];
    DWORD exit = 0, result;
    if (Net_ReadDevice(netdisconnect, command.r, device, &exit) == 0)
        return exit;
    if (!Net_BreakConnection(device, &result))
        return 1;
    if (result != NO_ERROR) {
        ShowMessage("Cannot disconnect %s.  The error was:\r\n%s", device, ErrorCodeText(result).text);
        return 1;
    }
    ShowMessage("%s disconnected.", device);
    return 0;
}

/* A drive letter ("F:") or a printer or serial port ("LPT1:", "COM2"): a
 * device that can be redirected, whether or not this machine has it. */
static bool Net_IsLocalDeviceName(const char *device)
{
    if (UtilsIsDriveName(device))
        return true;
    if (strncmp(device, "LPT", 3) != 0 && strncmp(device, "COM", 3) != 0)
        return false;
    const char *at = device + 3;
    if (*at < '1' || *at > '9')
        return false;
    while (*at >= '0' && *at <= '9')
        at++;
    return at[0] == '\0' || (at[0] == ':' && at[1] == '\0');
}

KORV_COMMAND(Netgetconnection)
{
    OwnedRecord command(record);
    const OneSwitch netgetconnection = { "NetGetConnection", "netgetconnection <device>", netInstance, true };
    char device[NET_DEVICE_SIZE], remote[NET_REMOTE_SIZE] = "";
    DWORD exit = 0;
    if (Net_ReadDevice(netgetconnection, command.r, device, &exit) == 0)
        return exit;
    DWORD length = sizeof remote;
    DWORD result = wnet.get(device, remote, &length);
    /* Wine answers "Invalid device name." for a drive letter that has no
     * drive and for a port that is not redirected; such a device is simply
     * not connected, as Windows says. */
    if (result == ERROR_BAD_DEVICE && Net_IsLocalDeviceName(device))
        result = ERROR_NOT_CONNECTED;
    if (result != NO_ERROR) {
        ShowMessage("%s", ErrorCodeText(result).text);
        return 1;
    }
    remote[sizeof remote - 1] = '\0';
    ShowMessage("Device %s is redirected to %s.", device, remote);
    return 0;
}
