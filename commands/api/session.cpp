/*
 * The session commands: memory (mem), start, exit, help, about and
 * nothing.  Exit reaches ExitWindowsEx and the shutdown privilege through a
 * pair of function pointers, so that a caller (the tests) can put its own
 * in place of the calls that would end the logon session.
 */
#include <string.h>
#include "apiint.h"
#include "korvfmt.h"
#include "helpguide.h"

typedef BOOL (WINAPI *ApiExitWindows)(UINT flags, DWORD reason);
typedef BOOL (WINAPI *ApiShutdownPrivilege)(BOOL enable);

/* Enables (or disables again) the shutdown privilege of the process's
 * token; FALSE when the token cannot be opened or the privilege is not
 * granted. */
static BOOL WINAPI Session_ShutdownPrivilege(BOOL enable)
{
    HANDLE token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
        return FALSE;
    TOKEN_PRIVILEGES privileges;
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = enable ? SE_PRIVILEGE_ENABLED : 0;
    BOOL done = LookupPrivilegeValueA(NULL, "SeShutdownPrivilege", &privileges.Privileges[0].Luid) &&
                AdjustTokenPrivileges(token, FALSE, &privileges, 0, NULL, NULL) &&
                GetLastError() != ERROR_NOT_ALL_ASSIGNED;
    CloseHandle(token);
    return done;
}

static struct {
    ApiExitWindows exitWindows;
    ApiShutdownPrivilege privilege;
} apiSession = { ExitWindowsEx, Session_ShutdownPrivilege };

/* Puts exitWindows and privilege in place of the system's calls; nulls
 * restore them. */
extern "C" void WINAPI ApiExitSeam(ApiExitWindows exitWindows, ApiShutdownPrivilege privilege)
{
    apiSession.exitWindows = exitWindows ? exitWindows : ExitWindowsEx;
    apiSession.privilege = privilege ? privilege : Session_ShutdownPrivilege;
}

/* Shutdown and reboot are asked for with the privilege enabled; when that
 * fails the same request goes once more without it, and nothing else: a
 * log-off or reboot that was not asked for is never issued. */
static void Session_Request(UINT request)
{
    if (request == EWX_LOGOFF) {
        apiSession.exitWindows(EWX_LOGOFF, 0);
        return;
    }
    if (apiSession.privilege(TRUE)) {
        BOOL done = apiSession.exitWindows(request, 0);
        apiSession.privilege(FALSE);
        if (done)
            return;
    }
    apiSession.exitWindows(request, 0);
}

/* Whether the Windows shell named in the registry (or in system.ini when
 * the software key cannot be opened) is this program. */
static bool Session_HostIsShell(void)
{
    char shell[257] = "";
    HKEY software;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, &software) != ERROR_SUCCESS) {
        GetPrivateProfileStringA("boot", "shell", "", shell, 256, "system.ini");
    } else {
        HKEY winlogon;
        if (RegOpenKeyExA(software, "Microsoft\\Windows NT\\CurrentVersion\\Winlogon", 0, KEY_READ,
                          &winlogon) == ERROR_SUCCESS) {
            DWORD type, size = 256;
            if (RegQueryValueExA(winlogon, "Shell", NULL, &type, (BYTE *)shell, &size) != ERROR_SUCCESS ||
                (type != REG_SZ && type != REG_EXPAND_SZ))
                shell[0] = '\0';
            shell[256] = '\0';
            RegCloseKey(winlogon);
        }
        RegCloseKey(software);
    }
    if (shell[0] == '\0')
        return false;
    CharUpperA(shell);
    return strstr(shell, "KORVEX.EXE") != NULL;
}

/* Carries out the request when the level does not ask about its kind
 * (exitVerify), or after a Yes. */
static void Session_Confirmed(int level, unsigned kind, const char *question, UINT request)
{
    if (Verify_Asks(exitVerify, kind, level, NULL) && AskYesNo("%s", question) != IDYES)
        return;
    Session_Request(request);
}

KORV_COMMAND(Exit)
{
    OwnedRecord command(record);
    CommandRecord *r = command.r;
    int level = -1;
    int index = 1;
    char letter, *value;
    while ((letter = UtilsGetFlag(r->argv, r->argc, &index, &value)) != 0) {
        switch (letter) {
        case '?':
            return Api_Usage("exit -w0/1/2/3/4 [logoff/shutdown/reboot]\r\n"
                             " - exit and optionally log off /shut down NT /reboot the PC.");
        case 'W':
            if (!Api_VerifyLevel(command.word(), value, 4, &level))
                return 1;
            break;
        default: return Api_UnknownFlag(command, letter);
        }
    }
    if (level < 0)
        level = Api_VerifySetting("ExitVerify", 2, 4);
    HWND host = FindHostWindow();
    if (host == NULL)
        return 1;
    const char *request = index < r->argc ? r->argv[index] : "";
    if (lstrcmpiA(request, "reboot") == 0)
        Session_Confirmed(level, VERIFY_REBOOT, "Are you sure you want to reboot your PC?",
                          EWX_REBOOT);
    else if (lstrcmpiA(request, "shutdown") == 0)
        Session_Confirmed(level, VERIFY_SHUTDOWN, "Are you sure you want to shut down Windows?",
                          EWX_SHUTDOWN);
    else if (lstrcmpiA(request, "logoff") == 0 || Session_HostIsShell())
        Session_Confirmed(level, VERIFY_LOGOFF, "Are you sure you want to log off?", EWX_LOGOFF);
    else if (!Verify_Asks(exitVerify, VERIFY_EXIT, level, NULL) ||
             AskYesNo("Are you sure you want to exit Korvex?") == IDYES)
        PostMessageA(host, WM_CLOSE, 0, 0);
    return 0;
}

/* a * 100 / b without overflow, 0 when b is 0. */
static int Session_Percent(DWORDLONG used, DWORDLONG total)
{
    return total == 0 ? 0 : (int)(used / total * 100 + used % total * 100 / total);
}

KORV_COMMAND(Memory)
{
    OwnedRecord command(record);
    DWORD exit = 0;
    if (Api_NoSwitches(command, "memory/mem\r\n - display memory usage.", &exit) == 0)
        return exit;
    /* The extended status: the plain one stops at 2 GiB (4 GiB for a large
     * address space) whatever the machine holds. */
    MEMORYSTATUSEX status;
    memset(&status, 0, sizeof status);
    status.dwLength = sizeof status;
    GlobalMemoryStatusEx(&status);
    ShowInformation("Total memory available:  %I64u K\r\n"
                "Percentage memory used:  %i %%\r\n"
                "Total pagefile available:  %I64u K\r\n"
                "Percentage pagefile used:  %i",
                status.ullTotalPhys / 1024,
                Session_Percent(status.ullTotalPhys - status.ullAvailPhys, status.ullTotalPhys),
                status.ullTotalPageFile / 1024,
                Session_Percent(status.ullTotalPageFile - status.ullAvailPageFile, status.ullTotalPageFile));
    return 0;
}

KORV_COMMAND(Mem)
{
    return Memory(record);
}

#define START_USAGE "start -d<directory> -p<priority> -s -w<style> <app> [args]\r\n - run an application."

/* The value of -p or -w: 1, 2 or 3, or 0 when it is anything else. */
static int Start_Choice(const char *value)
{
    return value[0] >= '1' && value[0] <= '3' && value[1] == '\0' ? value[0] - '0' : 0;
}

KORV_COMMAND(Start)
{
    OwnedRecord command(record);
    CommandRecord *r = command.r;
    char directory[KORV_LINE_SIZE] = "";
    int priority = 0, show = 0, separate = 0;
    int index = 1;
    char letter, *value;
    while ((letter = UtilsGetFlag(r->argv, r->argc, &index, &value)) != 0) {
        switch (letter) {
        case '?': return Api_Usage(START_USAGE);
        case 'D': lstrcpynA(directory, value, sizeof directory); break;
        case 'P':
            if ((priority = Start_Choice(value)) == 0)
                return 1;
            break;
        case 'S': separate = 1; break;
        case 'W':
            if ((show = Start_Choice(value)) == 0)
                return 1;
            break;
        default: return Api_UnknownFlag(command, letter);
        }
    }
    if (index >= r->argc || r->argv[index][0] == '\0')
        return Api_Usage(START_USAGE);
    /* The launcher refuses parameters longer than its field, so nothing
     * here is cut short silently: room for the whole line. */
    char parameters[2 * KORV_LINE_SIZE] = "";
    size_t length = 0;
    for (int i = index + 1; i < r->argc; i++) {
        size_t part = strlen(r->argv[i]);
        if (length + 1 + part >= sizeof parameters)
            break;
        parameters[length++] = ' ';
        memcpy(parameters + length, r->argv[i], part + 1);
        length += part;
    }
    UtilsLaunchApp(r->argv[index], parameters, directory, show, priority, separate);
    return 0;
}

KORV_COMMAND(Help)
{
    OwnedRecord command(record);
    DWORD exit = 0;
    if (Api_NoSwitches(command, "help\r\n - open the Korvex help file.", &exit) == 0)
        return exit;
    char path[MAX_PATH + 16];
    DWORD length = GetModuleFileNameA(apiInstance, path, MAX_PATH);
    path[length < MAX_PATH ? length : 0] = '\0';
    char *slash = strrchr(path, '\\');
    strcpy(slash ? slash + 1 : path, "KORVEX.HLP");
    /* No help file is shipped: the plain-text guide beside it stands in. */
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES && Help_ShowGuide(path))
        return 0;
    WinHelpA(FindHostWindow(), path, HELP_CONTENTS, 0);
    return 0;
}

KORV_COMMAND(About)
{
    OwnedRecord command(record);
    DWORD exit = 0;
    if (Api_NoSwitches(command, "about/ver\r\n - display the About dialog box.", &exit) == 0)
        return exit;
    DialogBoxParamA(apiInstance, "AboutBox32", NULL, AboutProc, 0);
    return 0;
}

KORV_COMMAND(Nothing)
{
    OwnedRecord command(record);
    return 0;
}
