/*
 * urlget: fetches one URL to a file (binary, or text with -a) or to a
 * display box, directly or through a proxy, with basic authorisation when
 * a user name and password are given.
 */
#include <stdio.h>
#include <string.h>
#include "inetint.h"

static const char urlgetUsage[] =
    "Syntax: urlget [-a -p<proxy>] <url> [<output file>] [<username> <password>]\r\n\r\n"
    "If the output file is omitted then output will be written to a display\r\n"
    "window.  If the -a (ascii) flag is present then the output will be written\r\n"
    "as standard text, i.e. line-feeds will be converted to CRLF, otherwise the\r\n"
    "output will be written as binary.\r\n\r\n"
    "If a username and password are given authorisation will be performed using\r\n"
    "the basic http authorisation protocol.\r\n\r\n"
    "To write output to a display window when using a username and password\r\n"
    "specify the output file name as . ie a period.";

/* How many redirections urlget follows: it follows them itself, never
 * WinINet, which under Wine follows a loop without end. */
#define URLGET_REDIRECTS 10

/* Always from the server, and not kept a second time in WinINet's cache:
 * writing the cache copy made a large fetch take half as long again, and a
 * cached page could stand in for a changed one. */
#define URLGET_FLAGS                                                                               \
    (INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_AUTO_REDIRECT)

static bool Urlget_IsRedirection(DWORD status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

/* One fetch; on the process heap, as every transfer is. */
class UrlgetRun : public InetTransfer
{
public:
    InetSecret<INTERNET_MAX_URL_LENGTH> url; /* as typed */
    char shownUrl[INET_TEXT_SIZE] = ""; /* without its password */
    InetSecret<INTERNET_MAX_URL_LENGTH> lastUrl; /* where too many redirections led */
    bool credentials = false;
    InetSecret<INET_TEXT_SIZE> headers; /* with the credentials, if any */
    InetSecret<INET_TEXT_SIZE> plain; /* without them */
    bool tooManyRedirections = false;
    bool cutShort = false;
    HWND displayBox = NULL; /* the output when there is no file */
    ApiBoxFeed *feed = NULL; /* its text, on the command's thread */
    DWORD httpStatus = 0; /* of the last answer */
    char statusText[INET_TEXT_SIZE] = "";

    bool Open() override;
    bool Deliver(char *block, DWORD count) override;
    void ShowProgress() override
    {
        if (expected != INET_UNKNOWN_SIZE)
            progress.Status("Fetching %s\r\n%I64u of %I64u bytes read", shownUrl, total, expected);
        else
            progress.Status("Fetching %s\r\n%I64u bytes read", shownUrl, total);
    }
    bool Finish() override
    {
        cutShort = expected != INET_UNKNOWN_SIZE && total < expected;
        return !cutShort;
    }

private:
    HINTERNET Request(const char *at);
};

/* Sends one request for the address, with the credentials only where they
 * were given for; NULL with the failure taken. */
HINTERNET UrlgetRun::Request(const char *at)
{
    const char *sent = credentials && Inet_SameOrigin(url.text, at) ? headers.text : plain.text;
    char host[INTERNET_MAX_HOST_NAME_LENGTH], user[INTERNET_MAX_USER_NAME_LENGTH];
    InetSecret<INTERNET_MAX_PASSWORD_LENGTH> password;
    char path[INTERNET_MAX_URL_LENGTH];
    URL_COMPONENTSA parts = {};
    parts.dwStructSize = sizeof parts;
    parts.lpszHostName = host;
    parts.dwHostNameLength = sizeof host;
    parts.lpszUserName = user;
    parts.dwUserNameLength = sizeof user;
    parts.lpszPassword = password.text;
    parts.dwPasswordLength = sizeof password.text;
    parts.lpszUrlPath = path;
    parts.dwUrlPathLength = sizeof path;
    bool http = InternetCrackUrlA(at, 0, 0, &parts) &&
        (parts.nScheme == INTERNET_SCHEME_HTTP || parts.nScheme == INTERNET_SCHEME_HTTPS);
    HINTERNET request = NULL;
    if (!http) {
        /* Other schemes as WinINet opens them: without its time-outs, but
         * the command's own watch still ends a silent peer. */
        request = InternetOpenUrlA(session.h, at, sent, (DWORD)-1, URLGET_FLAGS, 0);
    } else {
        connection.Close();
        connection.h =
            InternetConnectA(session.h, host, parts.nPort, user[0] ? user : NULL,
                             user[0] ? password.text : NULL, INTERNET_SERVICE_HTTP, 0, 0);
        if (connection.h != NULL) {
            Inet_SetTimeouts(connection.h, timeoutSeconds);
            DWORD secure = parts.nScheme == INTERNET_SCHEME_HTTPS ? INTERNET_FLAG_SECURE : 0;
            request = HttpOpenRequestA(connection.h, "GET", path, NULL, NULL, NULL,
                                       URLGET_FLAGS | secure, 0);
        }
        if (request != NULL && !HttpSendRequestA(request, sent, (DWORD)-1, NULL, 0)) {
            failure.Take();
            InternetCloseHandle(request);
            request = NULL;
        }
    }
    if (request == NULL && failure.error == 0)
        failure.Take();
    Alive();
    return request;
}

/* Opens the URL, following redirections itself: at most URLGET_REDIRECTS
 * of them, each to the address its Location names. */
bool UrlgetRun::Open()
{
    InetSecret<INTERNET_MAX_URL_LENGTH> current;
    lstrcpynA(current.text, url.text, sizeof current.text);
    for (int hop = 0;; hop++) {
        failure = InetFailure();
        source.Close();
        source.h = Request(current.text);
        if (source.h == NULL || Stopped())
            return false;
        DWORD status = 0, size = sizeof status;
        char location[INTERNET_MAX_URL_LENGTH];
        DWORD locationSize = sizeof location, nextSize = sizeof lastUrl.text;
        if (!HttpQueryInfoA(source.h, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status,
                            &size, NULL) ||
            !Urlget_IsRedirection(status) ||
            !HttpQueryInfoA(source.h, HTTP_QUERY_LOCATION, location, &locationSize, NULL) ||
            !InternetCombineUrlA(current.text, location, lastUrl.text, &nextSize, ICU_NO_ENCODE))
            break;
        if (hop == URLGET_REDIRECTS) {
            tooManyRedirections = true;
            return false;
        }
        lstrcpynA(current.text, lastUrl.text, sizeof current.text);
    }
    DWORD size = sizeof httpStatus, textSize = sizeof statusText;
    if (!HttpQueryInfoA(source.h, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &httpStatus,
                        &size, NULL) ||
        !HttpQueryInfoA(source.h, HTTP_QUERY_STATUS_TEXT, statusText, &textSize, NULL))
        statusText[0] = '\0';
    char length[32];
    DWORD lengthSize = sizeof length;
    if (HttpQueryInfoA(source.h, HTTP_QUERY_CONTENT_LENGTH, length, &lengthSize, NULL))
        Inet_ParseSize(length, &expected);
    return true;
}

bool UrlgetRun::Deliver(char *block, DWORD count)
{
    if (newFile)
        return WriteBlock(block, count);
    /* A block for the display box: up to its first NUL. */
    block[count] = '\0';
    feed->Add(block);
    return true;
}

/* Opens the URL on a worker; true when it is open, else false with the
 * exit code in *exit, after the message (none after a Cancel). */
static bool Urlget_Open(UrlgetRun *run, DWORD *exit)
{
    char reason[INET_MESSAGE_SIZE / 2];
    InetOutcome outcome = run->Run(false);
    if (outcome == INET_FINISHED && run->stepResult)
        return true;
    run->CloseCancelBox();
    run->AbandonOutput();
    *exit = 2;
    if (outcome == INET_NO_WORKER) {
        ShowMessage("Cannot create worker thread.");
        *exit = 1;
        return false;
    }
    if (outcome == INET_CANCELLED) {
        *exit = 0;
        return false;
    }
    if (outcome == INET_TIMED_OUT) {
        ShowMessage(
            "Error opening URL \"%s\"; error was:\r\nThe server sent nothing for %u seconds.",
            run->shownUrl, run->timeoutSeconds);
    } else if (run->tooManyRedirections) {
        char last[INET_TEXT_SIZE];
        Inet_ShownUrl(run->lastUrl.text, last, sizeof last);
        ShowMessage(
            "Error opening URL \"%s\"; error was:\r\nMore than %d redirections; the last one was "
            "to \"%s\".",
            run->shownUrl, URLGET_REDIRECTS, last);
    } else {
        Inet_FailureText(run->failure, reason, sizeof reason);
        ShowMessage("Error opening URL \"%s\"; error was:\r\n%s", run->shownUrl, reason);
    }
    return false;
}

/* Reads the body on a worker into the file or the display box; the exit
 * code, after the message when it failed.  The file takes the target's
 * place only when the body is complete. */
static DWORD Urlget_Read(UrlgetRun *run, const char *outputName)
{
    char kept[UTILS_PATH_SIZE + 64], reason[INET_MESSAGE_SIZE / 2];
    InetSettled settled = run->ReadAndSettle(outputName, kept, sizeof kept);
    /* The worker adds no more: the last of the text into the box before
     * any message about it. */
    delete run->feed;
    run->feed = NULL;
    switch (settled) {
    case INET_SETTLED_COMPLETE:
        /* The page of an error status is kept as it came; the message
         * says what it is. */
        if (run->httpStatus >= 400 && outputName)
            ShowMessage("The server answered \"%lu %s\" for \"%s\"; the page it sent is in \"%s\".",
                        run->httpStatus, run->statusText, run->shownUrl, outputName);
        else if (run->httpStatus >= 400)
            ShowMessage("The server answered \"%lu %s\" for \"%s\"; the page it sent is shown.",
                        run->httpStatus, run->statusText, run->shownUrl);
        return 0;
    case INET_SETTLED_CANCELLED:
        return 0;
    case INET_SETTLED_NO_WORKER:
        return 1;
    case INET_SETTLED_REPORTED:
        return 2;
    case INET_SETTLED_TIMED_OUT:
        ShowMessage(
            "Error reading URL \"%s\"; error was:\r\nThe server sent nothing for %u seconds "
            "after %I64u bytes.%s",
            run->shownUrl, run->timeoutSeconds, run->total, kept);
        return 2;
    case INET_SETTLED_FAILED:
        break;
    }
    if (run->cutShort) {
        ShowMessage("Error reading URL \"%s\": the server sent %I64u of %I64u bytes and closed the "
                    "connection.%s",
                    run->shownUrl, run->total, run->expected, kept);
    } else {
        Inet_FailureText(run->failure, reason, sizeof reason);
        ShowMessage("Error reading URL \"%s\"; error was:\r\n%s%s", run->shownUrl, reason, kept);
    }
    return 2;
}

/* The run of the command on its own thread; its exit code. */
static DWORD Urlget_Fetch(UrlgetRun *run, const char *outputName, bool viaProxy, const char *proxy)
{
    if (outputName != NULL && !run->CreateOutput(outputName)) {
        ShowMessage("Error opening file \"%s\"; error was:\r\n%s", outputName, SystemErrorText().text);
        return 2;
    }
    char opening[INET_TEXT_SIZE];
    KorvFormat(opening, sizeof opening, "Opening %s", run->shownUrl);
    if (!run->progress.Open(NULL, "urlget", opening))
        return 1;
    run->Status("%s\r\nInitialising Internet library", opening);
    run->session.h = Inet_OpenSession(viaProxy, proxy);
    if (run->session.h == NULL) {
        run->CloseCancelBox();
        run->AbandonOutput();
        ShowMessage("Error initialising Internet library; error was:\r\n%s", SystemErrorText().text);
        return 2;
    }
    run->Status("%s\r\nOpening URL", opening);
    DWORD exit;
    if (!Urlget_Open(run, &exit))
        return exit;
    if (run->newFile == NULL) {
        run->displayBox = DisplayBoxModeless(NULL, "urlget", NULL, DISPLAY_BUTTON_OK, NULL);
        if (run->displayBox == NULL) {
            run->CloseCancelBox();
            return 1;
        }
        run->feed = new ApiBoxFeed(run->displayBox);
    }
    run->blockSize = run->newFile ? INET_FILE_BLOCK : INET_BLOCK;
    return Urlget_Read(run, outputName);
}

KORV_COMMAND(Urlget)
{
    OwnedRecord command(record);
    InetWipedRecord wiped = { command.r };
    CommandRecord *r = command.r;
    bool textMode = false;
    bool viaProxy = false;
    const char *proxy = NULL;
    int index = 1;
    char *value;
    for (char letter; (letter = UtilsGetFlag(r->argv, r->argc, &index, &value)) != 0;) {
        switch (letter) {
        case '?':
            ShowMessage("%s", urlgetUsage);
            return 0;
        case 'A':
            textMode = true;
            break;
        case 'P':
            viaProxy = true;
            proxy = value;
            break;
        default:
            ShowMessage("Command urlget: Unknown flag %c.", letter);
            return 1;
        }
    }
    int count = r->argc - index;
    if (!UtilsCheckArgc(count, 1, 4, "urlget"))
        return 1;
    char **operand = r->argv + index;
    if (strlen(operand[0]) >= INTERNET_MAX_URL_LENGTH) {
        ShowMessage("Command urlget: The URL may be at most %d characters.",
                    INTERNET_MAX_URL_LENGTH - 1);
        return 1;
    }
    UrlgetRun *run = new UrlgetRun;
    run->textMode = textMode;
    lstrcpynA(run->url.text, operand[0], sizeof run->url.text);
    Inet_ShownUrl(run->url.text, run->shownUrl, sizeof run->shownUrl);
    const char *outputName = count >= 2 && strcmp(operand[1], ".") != 0 ? operand[1] : NULL;
    run->credentials = count == 4;
    Urlget_Headers(NULL, NULL, run->plain.text, sizeof run->plain.text);
    DWORD exit;
    if (!Urlget_Headers(count == 4 ? operand[2] : NULL, count == 4 ? operand[3] : NULL,
                        run->headers.text, sizeof run->headers.text)) {
        ShowMessage(
            "Command urlget: The user name and password may be at most 164 characters together.");
        exit = 1;
    } else {
        exit = Urlget_Fetch(run, outputName, viaProxy, proxy);
    }
    run->AbandonOutput();
    /* The connection goes before the box waits for its reader. */
    HWND displayBox = run->displayBox;
    run->Release();
    if (displayBox) {
        DisplayBoxModelessEnable(displayBox);
        DisplayBoxWait(displayBox);
    }
    return exit;
}
