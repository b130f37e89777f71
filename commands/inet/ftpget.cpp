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

// Holds what one run has acquired. The name pointers are borrowed from the command's arguments,
// which must outlive it.
struct FtpgetRun {
    FtpLogin login;
    bool viaProxy = false;
    const char *proxy = NULL;
    const char *inputName = NULL;
    const char *outputName = NULL;
    FILE *output = NULL;
    InetTransfer transfer;
    InetHandle session, connection, file;

    // Runs after every outcome, so each resource may be unopened or already released by Fetch.
    // Handles close from the innermost outwards: file, connection, session.
    ~FtpgetRun()
    {
        if (transfer.cancelBox)
            UtilsCancelBoxDestroy(transfer.cancelBox);
        if (output)
            fclose(output);
        file.Close();
        connection.Close();
        session.Close();
        // Unlike a plain memset before destruction, this wipe cannot be optimized away.
        SecureZeroMemory(login.password, sizeof login.password);
    }

    void Status(const char *format, const char *first, const char *second = NULL)
    {
        char status[INET_TEXT_SIZE];
        Api_Format(status, sizeof status, format, first, second);
        UtilsCancelBoxText(transfer.cancelBox, status);
    }

    DWORD Fetch();
};

DWORD FtpgetRun::Fetch()
{
    // Opened before any network work, so a bad local name fails without logging in. An existing
    // file is emptied at this point.
    if ((output = fopen(outputName, "wb")) == NULL) {
        ShowMessage("Error opening file \"%s\"; error was:\r\n%s", outputName, SystemErrorText().text);
        return 2;
    }
    transfer.cancelBox = UtilsCancelBox(NULL, "ftpget", "", &transfer.cancelFlag);
    if (transfer.cancelBox == NULL)
        return 2;
    Status("Opening %s", login.server);
    session.h = Inet_OpenSession(viaProxy, proxy);
    if (session.h == NULL) {
        ShowMessage("Error opening %s; error was:\r\n%s", login.server, SystemErrorText().text);
        return 2;
    }
    // With a proxy, login.server holds the proxy and login.login names the user and the real host,
    // hence the swapped order.
    if (viaProxy)
        Status("Logging in to %s via proxy %s", login.login, login.server);
    else
        Status("Logging in to %s", login.server);
    connection.h = InternetConnectA(session.h, login.server, login.port, login.login, login.password,
                                    INTERNET_SERVICE_FTP, 0, 0);
    if (connection.h == NULL) {
        ShowMessage("Error opening connection to \"%s\"; error was:\r\n%s", login.server,
                    SystemErrorText().text);
        return 2;
    }
    Status("Opening file %s", inputName);
    file.h = FtpOpenFileA(connection.h, inputName, GENERIC_READ, FTP_TRANSFER_TYPE_BINARY, 0);
    if (file.h == NULL) {
        ShowMessage("Error opening file \"%s\"; error was:\r\n%s", inputName, SystemErrorText().text);
        return 2;
    }
    transfer.shownName = inputName;
    transfer.statusFormat = "Reading %s\r\n%u bytes read";
    transfer.deliver = Inet_WriteBlock;
    transfer.blockSize = INET_FILE_BLOCK;
    transfer.target = output;
    if (!Inet_RunTransfer(&transfer, &file)) {
        ShowMessage("Cannot create worker thread.");
        return 2;
    }
    UtilsCancelBoxDestroy(transfer.cancelBox);
    transfer.cancelBox = NULL;
    DWORD error = transfer.writeError;
    FILE *written = output;
    // Cleared before the close so that the destructor cannot close the same stream again.
    output = NULL;
    // Buffered bytes may fail to reach the disk only at the close, so its result counts as well as
    // the worker's writeError.
    bool closed = Inet_CloseFile(written, &error);
    file.Close();
    connection.Close();
    session.Close();
    if (!closed || error) {
        // The handle closes above may have changed the last error, so the saved one is restored
        // for the message.
        SetLastError(error);
        ShowMessage("Error writing file \"%s\"; error was:\r\n%s", outputName, SystemErrorText().text);
        return 2;
    }
    return 0;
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
    CommandRecord *r = command.r;
    // Declared after command, so it is destroyed first, while the argument strings are still
    // there.
    FtpgetRun run;
    int index = 1;
    // Flags end at the first argument without a leading dash; later operands, such as a password,
    // may start with one.
    for (; index < r->argc && r->argv[index][0] == '-'; index++) {
        const char *arg = r->argv[index];
        if (arg[1] == '?') {
            ShowMessage("%s", ftpgetUsage);
            return 0;
        } else if (arg[1] == 'A') {
            DialogBoxParamA(inetInstance, "AboutBox32", NULL, AboutProc, 0);
            return 0;
        } else if (arg[1] == 'p' || arg[1] == 'P') {
            run.viaProxy = true;
            // Points at the rest of the flag, which is an empty string for a bare -p.
            run.proxy = arg + 2;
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
    char windowsUser[INET_TEXT_SIZE] = "";
    DWORD size = 255;
    if (!GetUserNameA(windowsUser, &size))
        windowsUser[0] = '\0';
    FtpLoginResult result = Ftp_LoginRules(operand[0], operand[1], operand[2], run.viaProxy, run.proxy,
                                           windowsUser, &run.login);
    if (result != FTP_LOGIN_OK) {
        Ftpget_TooLong(result);
        return 2;
    }
    run.inputName = operand[3];
    // Without a fifth operand the remote name is also the local one: "ftpget -pgate host . .
    // a.txt" has argc 6 and index 2, so four operands remain and a.txt serves as both.
    run.outputName = r->argc - index >= 5 ? operand[4] : operand[3];
    return run.Fetch();
}
