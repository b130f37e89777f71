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

/* A block for the display box: up to its first NUL. */
static bool Urlget_ShowBlock(InetTransfer *t, char *block, DWORD count)
{
    block[count] = '\0';
    DisplayBoxAddText((HWND)t->target, block);
    return true;
}

/* The request headers, wiped when they are done with: they may carry the
 * encoded credentials. */
struct UrlgetHeaders {
    char text[INET_TEXT_SIZE];
    ~UrlgetHeaders() { SecureZeroMemory(text, sizeof text); }
};

/* How many redirections urlget follows itself when it carries credentials. */
#define URLGET_REDIRECTS 10

static bool Urlget_IsRedirection(DWORD status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

struct UrlgetRun {
    const char *url;
    bool credentials = false;
    char shownUrl[INET_TEXT_SIZE];  /* the URL without its password */
    const char *outputName = NULL;
    const char *mode = "wb";
    bool viaProxy = false;
    const char *proxy = NULL;
    UrlgetHeaders headers;
    FILE *output = NULL;
    HWND displayBox = NULL;
    InetTransfer transfer;
    InetHandle session, request;

    ~UrlgetRun()
    {
        if (transfer.cancelBox)
            UtilsCancelBoxDestroy(transfer.cancelBox);
        request.Close();
        session.Close();
        if (output)
            fclose(output);
    }

    void Status(const char *step)
    {
        char status[INET_TEXT_SIZE];
        Api_Format(status, sizeof status, "Opening %s\r\n%s", shownUrl, step);
        UtilsCancelBoxText(transfer.cancelBox, status);
    }

    HINTERNET Open();
    DWORD Fetch();
};

/* Always from the server, and not kept a second time in WinINet's cache:
 * writing the cache copy made a large fetch take half as long again, and a
 * cached page could stand in for a changed one. */
#define URLGET_FLAGS (INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE)

/* Opens the URL.  With credentials, redirections are followed here and not
 * by WinINet, which would send them on to whatever host a server names:
 * they go only to the scheme, host and port they were given for. */
HINTERNET UrlgetRun::Open()
{
    if (!credentials)
        return InternetOpenUrlA(session.h, url, headers.text, (DWORD)-1, URLGET_FLAGS, 0);
    char current[INTERNET_MAX_URL_LENGTH];
    lstrcpynA(current, url, sizeof current);
    for (int hop = 0;; hop++) {
        if (!Inet_SameOrigin(url, current)) {
            UrlgetHeaders plain;
            Urlget_Headers(NULL, NULL, plain.text, sizeof plain.text);
            return InternetOpenUrlA(session.h, current, plain.text, (DWORD)-1, URLGET_FLAGS, 0);
        }
        HINTERNET opened = InternetOpenUrlA(session.h, current, headers.text, (DWORD)-1,
                                            URLGET_FLAGS | INTERNET_FLAG_NO_AUTO_REDIRECT, 0);
        DWORD status = 0, size = sizeof status;
        if (opened == NULL || hop == URLGET_REDIRECTS ||
            !HttpQueryInfoA(opened, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, NULL) ||
            !Urlget_IsRedirection(status))
            return opened;
        char location[INTERNET_MAX_URL_LENGTH], next[INTERNET_MAX_URL_LENGTH];
        DWORD locationSize = sizeof location, nextSize = sizeof next;
        if (!HttpQueryInfoA(opened, HTTP_QUERY_LOCATION, location, &locationSize, NULL) ||
            !InternetCombineUrlA(current, location, next, &nextSize, ICU_NO_ENCODE))
            return opened;
        InternetCloseHandle(opened);
        lstrcpynA(current, next, sizeof current);
    }
}

DWORD UrlgetRun::Fetch()
{
    if (outputName != NULL && (output = fopen(outputName, mode)) == NULL) {
        ShowMessage("Error opening file \"%s\"; error was:\r\n%s", outputName, SystemErrorText().text);
        return 2;
    }
    char opening[INET_TEXT_SIZE];
    Api_Format(opening, sizeof opening, "Opening %s", shownUrl);
    transfer.cancelBox = UtilsCancelBox(NULL, "urlget", opening, &transfer.cancelFlag);
    if (transfer.cancelBox == NULL)
        return 1;
    Status("Initialising Internet library");
    session.h = Inet_OpenSession(viaProxy, proxy);
    if (session.h == NULL) {
        ShowMessage("Error initialising Internet library; error was:\r\n%s", SystemErrorText().text);
        return 2;
    }
    Status("Opening URL");
    request.h = Open();
    if (request.h == NULL) {
        ShowMessage("Error opening URL \"%s\"; error was:\r\n%s", shownUrl, SystemErrorText().text);
        return 2;
    }
    if (output == NULL) {
        displayBox = DisplayBoxModeless(NULL, "urlget", NULL, DISPLAY_BUTTON_OK, NULL);
        if (displayBox == NULL)
            return 1;
    }
    transfer.shownName = shownUrl;
    transfer.statusFormat = "Fetching %s\r\n%u bytes read";
    transfer.deliver = output ? Inet_WriteBlock : Urlget_ShowBlock;
    transfer.blockSize = output ? INET_FILE_BLOCK : INET_BLOCK;
    transfer.target = output ? (void *)output : (void *)displayBox;
    if (!Inet_RunTransfer(&transfer, &request)) {
        ShowMessage("Cannot create worker thread.");
        return 1;
    }
    UtilsCancelBoxDestroy(transfer.cancelBox);
    transfer.cancelBox = NULL;
    request.Close();
    session.Close();
    DWORD error = transfer.writeError;
    if (output) {
        FILE *file = output;
        output = NULL;
        if (!Inet_CloseFile(file, &error) || error) {
            SetLastError(error);
            ShowMessage("Error writing file \"%s\"; error was:\r\n%s", outputName, SystemErrorText().text);
            return 2;
        }
    }
    if (displayBox) {
        DisplayBoxModelessEnable(displayBox);
        DisplayBoxWait(displayBox);
    }
    return 0;
}

KORV_COMMAND(Urlget)
{
    OwnedRecord command(record);
    CommandRecord *r = command.r;
    UrlgetRun run;
    int index = 1;
    char *value;
    for (char letter; (letter = UtilsGetFlag(r->argv, r->argc, &index, &value)) != 0;) {
        switch (letter) {
        case '?':
            ShowMessage("%s", urlgetUsage);
            return 0;
        case 'A':
            run.mode = "w";
            break;
        case 'P':
            run.viaProxy = true;
            run.proxy = value;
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
    run.url = operand[0];
    Inet_ShownUrl(run.url, run.shownUrl, sizeof run.shownUrl);
    if (count >= 2 && strcmp(operand[1], ".") != 0)
        run.outputName = operand[1];
    run.credentials = count == 4;
    if (!Urlget_Headers(count == 4 ? operand[2] : NULL, count == 4 ? operand[3] : NULL,
                        run.headers.text, sizeof run.headers.text)) {
        ShowMessage("Command urlget: The user name and password may be at most 164 characters together.");
        return 1;
    }
    return run.Fetch();
}
