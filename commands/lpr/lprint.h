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

/* The request's messages: a plain system message box captioned "LPR". */
void Lpr_Alert(const char *format, ...) __attribute__((format(printf, 1, 2)));

/* One TCP stream socket with its local and remote IPv4 addresses.  Each
 * request builds one for its own length; destroying closes the handle. */
class LprSocket {
public:
    LprSocket();
    ~LprSocket();
    LprSocket(const LprSocket &) = delete;
    LprSocket &operator=(const LprSocket &) = delete;

    /* Each returns 1 for success, 0 with the error number kept. */
    int Create();
    int Bind(const char *host, int port);
    int Connect(const char *host, int port);
    /* One command line, formatted into LPR_COMMAND_SIZE bytes, in one send. */
    int SendFormat(const char *format, ...) __attribute__((format(printf, 2, 3)));
    /* A block in one send: 1 when all of it was accepted. */
    int Send(const void *bytes, int length);
    /* One byte: positive only when it arrived and is 0. */
    int ReadAck();
    /* One line (LprReadLine), received a byte at a time. */
    int ReadLine(char *line);
    /* The rest of the reply, line by line, into the reply text. */
    void ReadReply(LprReply *reply);
    void Close();
    int LastError() const { return lastError; }

private:
    SOCKET handle;
    sockaddr_in local;
    sockaddr_in remote;
    int bound;
    int lastError;

    int Resolve(const char *name, int port, sockaddr_in *address);
    static int ReceiveByte(void *context, char *byte);
};

/* The three requests.  Each reports its own failures in the "LPR" box and
 * returns 0 after them. */
int LprSubmitJob(const char *file, const char *user, const char *server, const char *queue);
int LprQueryQueue(char *reply, const char *server, const char *queue, const char *options);
int LprRemoveJob(char *reply, const char *user, const char *server, const char *queue, int32_t job);

#endif
