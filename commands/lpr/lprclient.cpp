/*
 * The client half of the line printer daemon protocol: submit one file,
 * fetch a queue listing, ask for a job's removal.  Each request starts
 * Windows Sockets, connects from a reserved local port, sends one command,
 * reads the answer, closes and ends Windows Sockets again, all on the
 * calling command's thread, which serves the request's cancel box while it
 * waits for the server.
 */
#include <stdarg.h>
#include <string.h>
#include "lprint.h"
#include "korvfmt.h"

#define LPR_CAPTION "LPR"
/* The data file goes in blocks of 64 KiB: under Wine each send costs about
 * 60 microseconds whatever its size, so 4 KiB blocks held a 64 MiB job to
 * a tenth of the server's own client (1,050 against 97 ms), while 64 KiB
 * blocks bring it to six tenths (150 ms); 256 KiB gained nothing more. */
#define LPR_DATA_BLOCK 65536
/* A server silent for half a minute is not going to answer: a queue
 * listing of a busy LPRng server comes within a second. */
#define LPR_TIMEOUT_SECONDS 30

int Lpr_ServerPort(void)
{
    return Api_Setting("LpdPort", LPR_SERVER_PORT);
}

DWORD Lpr_TimeoutSeconds(void)
{
    int seconds = Api_Setting("LpdTimeout", LPR_TIMEOUT_SECONDS);
    return seconds <= 0 ? LPR_TIMEOUT_SECONDS : (DWORD)seconds;
}

void Lpr_Alert(const char *format, ...)
{
    char text[KORV_MESSAGE_SIZE];
    va_list args;
    va_start(args, format);
    KorvFormatV(text, sizeof text, format, args);
    va_end(args);
    MessageBoxA(NULL, text, LPR_CAPTION, MB_OK | MB_ICONEXCLAMATION);
}

/* Windows Sockets for the length of one request: started once, ended once
 * on every way out. */
struct LprSession {
    int started = 0;
    LprSession(const LprSession &) = delete;
    LprSession &operator=(const LprSession &) = delete;
    LprSession()
    {
        WSADATA data;
        int error = WSAStartup(MAKEWORD(1, 1), &data);
        if (error != 0) {
            Lpr_Alert("Cannot initialise Windows Sockets\n%s", LprErrorText(error));
            return;
        }
        started = 1;
    }
    ~LprSession()
    {
        if (started)
            WSACleanup();
    }
};

/* The request's connection: its session, its cancel box, its socket and
 * the local host name as the file names and the control file carry it.
 * The socket is declared after the session, so it is closed before Windows
 * Sockets ends. */
struct LprConnection {
    LprSession session;
    int cancelFlag = CANCEL_RUNNING;
    HWND cancelBox;
    LprSocket socket;
    char host[LPR_HOST_SIZE] = "";

    explicit LprConnection(const char *title);
    ~LprConnection() { EndProgress(); }
    LprConnection(const LprConnection &) = delete;
    LprConnection &operator=(const LprConnection &) = delete;

    /* 1 when connected from one of the ports 721 to 731 to the server;
     * 0 after a message, or after a cancel. */
    int Open(const char *server);
    void Progress(const char *format, const char *server);
    void EndProgress();
    /* The request's failure in the "LPR" box, with the reason when the
     * server fell silent; nothing when the user cancelled. */
    void Fail(const char *format, const char *operand);
};

LprConnection::LprConnection(const char *title)
    : cancelBox(UtilsCancelBox(NULL, title, "", &cancelFlag))
{
    socket.Watch(cancelBox, &cancelFlag, Lpr_TimeoutSeconds() * 1000);
}

void LprConnection::Progress(const char *format, const char *server)
{
    char text[KORV_MESSAGE_SIZE];
    _snprintf(text, sizeof text - 1, format, server);
    text[sizeof text - 1] = '\0';
    if (cancelBox != NULL)
        UtilsCancelBoxText(cancelBox, text);
}

/* The cancel box goes before any message, so that the message is the one
 * window the request shows. */
void LprConnection::EndProgress()
{
    if (cancelBox != NULL)
        UtilsCancelBoxDestroy(cancelBox);
    cancelBox = NULL;
    socket.Watch(NULL, NULL, Lpr_TimeoutSeconds() * 1000);
}

void LprConnection::Fail(const char *format, const char *operand)
{
    EndProgress();
    if (socket.Cancelled())
        return;
    char text[KORV_MESSAGE_SIZE];
    _snprintf(text, sizeof text - 1, format, operand);
    text[sizeof text - 1] = '\0';
    if (socket.TimedOut())
        Lpr_Alert("%s\nThe server did not answer for %u seconds.", text, (unsigned)Lpr_TimeoutSeconds());
    else
        Lpr_Alert("%s", text);
}

int LprConnection::Open(const char *server)
{
    if (!session.started)
        return 0;
    Progress("Connecting to %s", server);
    char name[255];
    if (gethostname(name, sizeof name) != 0)
        lstrcpynA(name, "localhost", sizeof name);
    name[sizeof name - 1] = '\0';
    /* Longer names are cut for the control file and the file names. */
    lstrcpynA(host, name, sizeof host);

    int serverPort = Lpr_ServerPort();
    for (int port = LPR_FIRST_PORT; port <= LPR_LAST_PORT; port++) {
        if (socket.Create() && socket.Bind(name, port) && socket.Connect(server, serverPort)) {
            Progress("Waiting for %s", server);
            return 1;
        }
        /* A port that another socket holds fails to bind; the next one may not. */
        socket.Close();
        /* A server that lets a connection wait will not answer on the next port. */
        if (socket.Cancelled() || socket.TimedOut())
            break;
    }
    EndProgress();
    /* The text stays as callers know it; the system's reason for the last
     * attempt goes on the line after it. */
    if (!socket.Cancelled())
        Lpr_Alert("Cannot connect to %s, all ports are busy\n%s", server, LprErrorText(socket.LastError()));
    return 0;
}

/* What the server said after refusing a job goes to standard output,
 * which a windowed process does not have. */
static void Lpr_DrainRefusal(LprSocket &socket)
{
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    char line[LPR_LINE_SIZE];
    int length;
    while ((length = socket.ReadLine(line)) >= 0) {
        if (out == NULL || out == INVALID_HANDLE_VALUE)
            continue;
        DWORD written;
        line[length] = '\n';
        WriteFile(out, line, (DWORD)length + 1, &written, NULL);
    }
}

static HANDLE Lpr_OpenFile(const char *path)
{
    return CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                       FILE_FLAG_SEQUENTIAL_SCAN, NULL);
}

/* The receive-control-file subcommand, the file and its acknowledgements. */
static int Lpr_SendControlFile(LprSocket &socket, const char *host, const char *user,
                               const char *file, unsigned job)
{
    char dataName[LPR_FILE_NAME_SIZE], controlName[LPR_FILE_NAME_SIZE];
    char control[LPR_CONTROL_SIZE];
    LprJobFileName('d', job, host, dataName, sizeof dataName);
    LprJobFileName('c', job, host, controlName, sizeof controlName);
    size_t length = LprControlFile(host, user, file, dataName, control, sizeof control);
    if (length == 0)
        return 0;
    return socket.SendFormat("%c%i %s\n", LPR_RECEIVE_JOB, (int)length, controlName) &&
           socket.ReadAck() && socket.Send(control, (int)length) && socket.Send("", 1) &&
           socket.ReadAck();
}

/* The receive-data-file subcommand, the file's bytes in blocks and the
 * acknowledgements. */
static int Lpr_SendDataFile(LprSocket &socket, const char *host, const char *file, unsigned job,
                            LONGLONG *bytes)
{
    HANDLE data = Lpr_OpenFile(file);
    if (data == INVALID_HANDLE_VALUE)
        return 0;
    char dataName[LPR_FILE_NAME_SIZE];
    LprJobFileName('d', job, host, dataName, sizeof dataName);
    LARGE_INTEGER size;
    int sent = GetFileSizeEx(data, &size) &&
               socket.SendFormat("%c%I64i %s\n", LPR_RECEIVE_DATA, size.QuadPart, dataName) &&
               socket.ReadAck();
    if (sent) {
        static_assert(LPR_DATA_BLOCK <= 65536, "the block lives on the stack");
        char block[LPR_DATA_BLOCK];
        LONGLONG remaining = size.QuadPart;
        while (remaining > 0) {
            DWORD want = remaining < LPR_DATA_BLOCK ? (DWORD)remaining : LPR_DATA_BLOCK;
            DWORD got = 0;
            if (!ReadFile(data, block, want, &got, NULL) || got == 0)
                break;
            if (!socket.Send(block, (int)got))
                break;
            remaining -= got;
        }
    }
    CloseHandle(data);
    *bytes = size.QuadPart;
    return sent && socket.Send("", 1) && socket.ReadAck();
}

int LprSubmitJob(const char *file, const char *user, const char *server, const char *queue,
                 LprJob *job)
{
    HANDLE probe = Lpr_OpenFile(file);
    if (probe == INVALID_HANDLE_VALUE) {
        Lpr_Alert("Cannot open the file %s", file);
        return 0;
    }
    CloseHandle(probe);

    LprConnection connection("lpr");
    if (!connection.Open(server))
        return 0;
    LprSocket &socket = connection.socket;
    job->number = LprJobNumber(GetTickCount());
    job->bytes = 0;

    if (!socket.SendFormat("%c%s\n", LPR_RECEIVE_JOB, queue) || !socket.ReadAck()) {
        connection.Fail("The server %s rejected the print connection", server);
        if (!socket.Cancelled())
            Lpr_DrainRefusal(socket);
        return 0;
    }
    /* The control file always goes first; each job carries one data file. */
    connection.Progress("Sending the job to %s", server);
    if (!Lpr_SendControlFile(socket, connection.host, user, file, job->number)) {
        connection.Fail("Failed to send the control file to the server", NULL);
        return 0;
    }
    if (!Lpr_SendDataFile(socket, connection.host, file, job->number, &job->bytes)) {
        connection.Fail("Failed to send the data file to the server", NULL);
        return 0;
    }
    return 1;
}

/* The server's lines into the reply; a server that fell silent is said so
 * under what came.  0 when the user cancelled. */
static int Lpr_ReadReply(LprConnection &connection, LprReply *text)
{
    connection.socket.ReadReply(text);
    if (connection.socket.Cancelled())
        return 0;
    if (connection.socket.TimedOut()) {
        char note[96];
        KorvFormat(note, sizeof note, "(The server stopped answering for %u seconds.)",
                   (unsigned)Lpr_TimeoutSeconds());
        LprReplyAddLine(text, note, strlen(note));
    }
    return 1;
}

int LprQueryQueue(char *reply, const char *server, const char *queue, const char *options)
{
    LprReply text;
    LprReplyStart(&text, reply, LPR_REPLY_SIZE);
    LprConnection connection("lpq");
    if (!connection.Open(server))
        return 0;
    char command = strchr(options, 'l') ? LPR_LONG_QUEUE : LPR_SHORT_QUEUE;
    /* A failed send shows as an empty reply: the server's words are all
     * there is to show. */
    if (connection.socket.SendFormat("%c%s\n", command, queue))
        return Lpr_ReadReply(connection, &text);
    return !connection.socket.Cancelled();
}

int LprRemoveJob(char *reply, const char *user, const char *server, const char *queue, int32_t job)
{
    LprReply text;
    LprReplyStart(&text, reply, LPR_REPLY_SIZE);
    LprConnection connection("lprm");
    if (!connection.Open(server))
        return 0;
    char first[64];
    _snprintf(first, sizeof first - 1, "Delete job %i message sent\r\n\r\n", (int)job);
    first[sizeof first - 1] = '\0';
    LprReplyAddText(&text, first);
    /* Whether anything was removed is for the server's own words to say. */
    if (connection.socket.SendFormat("%c%s %s %i\n", LPR_REMOVE_JOBS, queue, user, (int)job))
        return Lpr_ReadReply(connection, &text);
    return !connection.socket.Cancelled();
}
