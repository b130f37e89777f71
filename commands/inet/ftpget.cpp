/*
 * ftpget: logs on to an FTP server (directly, or through a user@host
 * proxy), fetches one file in binary mode on a worker and disconnects.
 */
#include <stdio.h>
#include <string.h>
#include "inetint.h"

// Parses the flags and four or five operands, has Ftp_LoginRules turn them into the login details,
// then copies one remote file to a local one. The command fills a FtpgetRun and hands over to its
// Fetch, which opens output, session, connection and remote file in that order before the transfer
// starts. Exit codes are 0 for success or shown help and 2 for failure; early returns leave the
// cleanup to the run's destructor.
static const char ftpgetUsage[] =
    "Syntax: ftpget [-p<proxy>] <server> <id> <password> <input> [<output>]\r\n\r\n"
    "This command will log on to an FTP server, retrieve one or more files and\r\n"
    "then disconnect.\r\n\r\n"
    "If you specify a proxy the ftpget will automatically rearrange the server,\r\n"
    "id and password to use the proxy.  If you give the -p flag but do not\r\n"
    "specify a proxy then ftpget will use port 1555 but leave the server and id\r\n"
    "as you entered them.\r\n\r\n"
    "For convenience you can set the id and password to . ie a period, for\r\n"
    "anonymous FTP.";

/* One fetch; on the process heap, as every transfer is. */
class FtpgetRun : public InetTransfer
{
public:
    FtpLogin login;
    bool viaProxy = false;
    char inputName[MAX_PATH] = "";
    bool openingFile = false; /* logged in: the file is being opened */
    bool cutShort = false;

    ~FtpgetRun() override { Inet_Wipe(login.password, sizeof login.password); }

    bool Open() override;
    bool Deliver(char *block, DWORD count) override;
    void ShowProgress() override
    {
        progress.Status("Reading %s\r\n%I64u bytes read", inputName, total);
    }
    bool Finish() override;
};

/* Logs in and opens the file, on the worker. */
bool FtpgetRun::Open()
{
    if (viaProxy)
        Status("Logging in to %s via proxy %s", login.login, login.server);
    else
        Status("Logging in to %s", login.server);
    connection.h = InternetConnectA(session.h, login.server, login.port, login.login, login.password,
                                    INTERNET_SERVICE_FTP, 0, 0);
    if (connection.h == NULL) {
        failure.Take();
        return false;
    }
    Alive();
    /* The size, when the server tells it, shows a cut-short transfer by
     * its figures; SIZE counts bytes only in binary mode. */
    char size[INET_TEXT_SIZE + 8];
    KorvFormat(size, sizeof size, "SIZE %s", inputName);
    if (FtpCommandA(connection.h, FALSE, FTP_TRANSFER_TYPE_BINARY, "TYPE I", 0, NULL) &&
        FtpCommandA(connection.h, FALSE, FTP_TRANSFER_TYPE_BINARY, size, 0, NULL)) {
        InetFailure answer;
        answer.Take();
        Ftp_SizeReply(answer.reply, &expected);
    }
    Alive();
    if (Stopped())
        return false;
    openingFile = true;
    Status("Opening file %s", inputName);
    source.h = FtpOpenFileA(connection.h, inputName, GENERIC_READ, FTP_TRANSFER_TYPE_BINARY, 0);
    if (source.h == NULL) {
        failure.Take();
        return false;
    }
    Alive();
    return true;
}

bool FtpgetRun::Deliver(char *block, DWORD count)
{
    return WriteBlock(block, count);
}

/* The end of the data connection: the server's reply on the control
 * connection, which WinINet reads when the file handle closes, says
 * whether the file was complete. */
bool FtpgetRun::Finish()
{
    source.Close();
    failure.Take();
    cutShort = (failure.reply[0] != '\0' && !Ftp_IsCompletion(failure.reply)) ||
        (expected != INET_UNKNOWN_SIZE && total < expected);
    return !cutShort;
}

/* Logs in and opens the file on a worker; true when it is open, else
 * false with the exit code in *exit, after the message (none after a
 * Cancel). */
static bool Ftpget_Open(FtpgetRun *run, DWORD *exit)
{
    InetOutcome outcome = run->Run(false);
    if (outcome == INET_FINISHED && run->stepResult)
        return true;
    run->CloseCancelBox();
    run->AbandonOutput();
    *exit = outcome == INET_CANCELLED ? 0 : 2;
    if (outcome == INET_NO_WORKER)
        ShowMessage("Cannot create worker thread.");
    if (outcome == INET_NO_WORKER || outcome == INET_CANCELLED)
        return false;
    char reason[INET_MESSAGE_SIZE / 2];
    if (outcome == INET_TIMED_OUT)
        KorvFormat(reason, sizeof reason, "The server sent nothing for %u seconds.",
                   run->timeoutSeconds);
    else
        Inet_FailureText(run->failure, reason, sizeof reason);
    if (run->openingFile)
        ShowMessage("Error opening file \"%s\"; error was:\r\n%s", run->inputName, reason);
    else
        ShowMessage("Error opening connection to \"%s\"; error was:\r\n%s", run->login.server,
                    reason);
    return false;
}

/* Reads the file on a worker; the exit code, after the message when the
 * transfer failed.  The file takes the target's place only when the
 * transfer is complete. */
static DWORD Ftpget_Read(FtpgetRun *run, const char *outputName)
{
    char kept[UTILS_PATH_SIZE + 64], reason[INET_MESSAGE_SIZE / 2];
    switch (run->ReadAndSettle(outputName, kept, sizeof kept)) {
    case INET_SETTLED_COMPLETE:
        Inet_Inform("%I64u bytes of \"%s\" were written to \"%s\".", run->total, run->inputName,
                    outputName);
        return 0;
    case INET_SETTLED_CANCELLED:
        return 0;
    case INET_SETTLED_NO_WORKER:
    case INET_SETTLED_REPORTED:
        return 2;
    case INET_SETTLED_TIMED_OUT:
        ShowMessage(
            "Error reading file \"%s\"; error was:\r\nThe server sent nothing for %u seconds after "
            "%I64u bytes.%s",
            run->inputName, run->timeoutSeconds, run->total, kept);
        return 2;
    case INET_SETTLED_FAILED:
        break;
    }
    if (run->cutShort && run->expected != INET_UNKNOWN_SIZE) {
        ShowMessage("Error reading file \"%s\": %I64u of %I64u bytes were received; the server "
                    "said:\r\n%s%s",
                    run->inputName, run->total, run->expected, run->failure.reply, kept);
    } else if (run->cutShort) {
        ShowMessage(
            "Error reading file \"%s\": %I64u bytes were received; the server said:\r\n%s%s",
            run->inputName, run->total, run->failure.reply, kept);
    } else {
        Inet_FailureText(run->failure, reason, sizeof reason);
        ShowMessage("Error reading file \"%s\"; error was:\r\n%s%s", run->inputName, reason, kept);
    }
    return 2;
}

/* The run of the command on its own thread; its exit code. */
static DWORD Ftpget_Fetch(FtpgetRun *run, const char *outputName, const char *proxy)
{
    if (!run->CreateOutput(outputName)) {
        ShowMessage("Error opening file \"%s\"; error was:\r\n%s", outputName,
                    SystemErrorText().text);
        return 2;
    }
    if (!run->progress.Open(NULL, "ftpget"))
        return 2;
    run->Status("Opening %s", run->login.server);
    run->session.h = Inet_OpenSession(run->viaProxy, proxy);
    if (run->session.h == NULL) {
        run->CloseCancelBox();
        run->AbandonOutput();
        ShowMessage("Error opening %s; error was:\r\n%s", run->login.server,
                    SystemErrorText().text);
        return 2;
    }
    DWORD exit;
    if (!Ftpget_Open(run, &exit))
        return exit;
    run->blockSize = INET_FILE_BLOCK;
    return Ftpget_Read(run, outputName);
}

/* The message for a name that does not fit its field; the password itself
 * is never shown. */
static void Ftpget_TooLong(FtpLoginResult result)
{
    const char *what = result == FTP_LOGIN_SERVER_TOO_LONG     ? "server or proxy name"
                       : result == FTP_LOGIN_PASSWORD_TOO_LONG ? "password"
                                                               : "login name";
    ShowMessage("Command ftpget: The %s is too long: at most 255 characters, with the login name, "
                "\"@\" and the server counted together when a proxy is given.", what);
}

KORV_COMMAND(Ftpget)
{
    OwnedRecord command(record);
    InetWipedRecord wiped = { command.r };
    CommandRecord *r = command.r;
    bool viaProxy = false;
    const char *proxy = NULL;
    int index = 1;
    for (; index < r->argc && r->argv[index][0] == '-'; index++) {
        const char *arg = r->argv[index];
        if (arg[1] == '?') {
            ShowMessage("%s", ftpgetUsage);
            return 0;
        } else if (arg[1] == 'A') {
            DialogBoxParamA(inetInstance, "AboutBox32", NULL, AboutProc, 0);
            return 0;
        } else if (arg[1] == 'p' || arg[1] == 'P') {
            viaProxy = true;
            proxy = arg + 2;
        } else {
            ShowMessage("Unknown flag \"%s\"\n", arg);
            return 2;
        }
    }
    if (r->argc - index < 4) {
        ShowMessage("%s", ftpgetUsage);
        return 2;
    }
    char **operand = r->argv + index;
    const char *outputName = r->argc - index >= 5 ? operand[4] : operand[3];
    if (strlen(operand[3]) >= MAX_PATH) {
        ShowMessage("Command ftpget: The file name may be at most %d characters.", MAX_PATH - 1);
        return 2;
    }
    char windowsUser[INET_TEXT_SIZE] = "";
    DWORD size = 255;
    if (!GetUserNameA(windowsUser, &size))
        windowsUser[0] = '\0';
    FtpgetRun *run = new FtpgetRun;
    run->viaProxy = viaProxy;
    lstrcpynA(run->inputName, operand[3], sizeof run->inputName);
    FtpLoginResult result = Ftp_LoginRules(operand[0], operand[1], operand[2], viaProxy, proxy,
                                           windowsUser, &run->login);
    DWORD exit;
    if (result != FTP_LOGIN_OK) {
        Ftpget_TooLong(result);
        exit = 2;
    } else {
        exit = Ftpget_Fetch(run, outputName, proxy);
    }
    run->AbandonOutput();
    run->Release();
    return exit;
}
