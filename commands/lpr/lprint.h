/*
 * Inside the LPR client library: the socket of one request, the three
 * requests of the LPD client and what the lpr, lpq and lprm commands share.
 * The library follows the kit's conventions (kit.h) with its own caption
 * and about box.
 */
#ifndef LPRINT_H
#define LPRINT_H

#include <winsock.h>
#include "kit.h"
#include "lprframe.h"

extern HINSTANCE lprInstance;

/* Where the server listens: the "LpdPort" setting of section "Korvex",
 * 515 unless set. */
int Lpr_ServerPort(void);
/* How long a request waits for the server to accept, read or answer: the
 * "LpdTimeout" setting of section "Korvex" in seconds, 30 unless set. */
DWORD Lpr_TimeoutSeconds(void);

/* The request's messages: a plain system message box captioned "LPR". */
void Lpr_Alert(const char *format, ...) __attribute__((format(printf, 1, 2)));

/* One TCP stream socket with its local and remote IPv4 addresses.  Each
 * request builds one for its own length; destroying closes the handle.
 * The socket does not block: every wait for the server goes in slices that
 * serve the request's cancel box, and ends when the user cancels or when
 * the server has been silent for the time-out (WSAEINTR or WSAETIMEDOUT
 * as the last error). */
class LprSocket {
public:
    LprSocket();
    ~LprSocket();
    LprSocket(const LprSocket &) = delete;
    LprSocket &operator=(const LprSocket &) = delete;

    /* Each returns 1 for success, 0 with the error number kept. */
    int Create();
    /* The cancel box served while waiting, its flag and the time-out. */
    void Watch(HWND box, const int *flag, DWORD timeout);
    int Bind(const char *host, int port);
    int Connect(const char *host, int port);
    /* One command line, formatted into LPR_COMMAND_SIZE bytes, in one send. */
    int SendFormat(const char *format, ...) __attribute__((format(printf, 2, 3)));
    /* A block, sent until all of it was accepted: 1 then. */
    int Send(const void *bytes, int length);
    /* One byte: positive only when it arrived and is 0. */
    int ReadAck();
    /* One line (LprReadLine), received a byte at a time. */
    int ReadLine(char *line);
    /* The rest of the reply, line by line, into the reply text. */
    void ReadReply(LprReply *reply);
    void Close();
    int LastError() const { return lastError; }
    int Cancelled() const { return lastError == WSAEINTR; }
    int TimedOut() const { return lastError == WSAETIMEDOUT; }

private:
    SOCKET handle;
    sockaddr_in local;
    sockaddr_in remote;
    int bound;
    int lastError;
    HWND cancelBox = NULL;
    const int *cancelFlag = NULL;
    DWORD timeout = INFINITE;

    int Wait(int forWrite);
    int Resolve(const char *name, int port, sockaddr_in *address);
    static int ReceiveByte(void *context, char *byte);
};

/* What a delivered job was: its number and the bytes of its data file. */
struct LprJob {
    unsigned number;
    LONGLONG bytes;
};

/* The three requests.  Each shows a cancel box while it waits for the
 * server, reports its own failures in the "LPR" box and returns 0 after
 * them, or after the user cancelled (with nothing shown). */
int LprSubmitJob(const char *file, const char *user, const char *server, const char *queue,
                 LprJob *job);
int LprQueryQueue(char *reply, const char *server, const char *queue, const char *options);
int LprRemoveJob(char *reply, const char *user, const char *server, const char *queue, int32_t job);

#endif
