/* The socket of one LPD request: no options; it does not block, and every
 * wait for the server can be cancelled and ends after a time-out. */
#include <string.h>
#include "lprint.h"
#include "korvfmt.h"

static void Socket_ClearAddress(sockaddr_in *address)
{
    memset(address, 0, sizeof *address);
    address->sin_family = AF_INET;
}

// Makes no Windows Sockets call, so the object can exist even when startup failed; Create needs a
// started session.
LprSocket::LprSocket() : handle(INVALID_SOCKET), bound(0), lastError(0)
{
    Socket_ClearAddress(&local);
    Socket_ClearAddress(&remote);
}

LprSocket::~LprSocket()
{
    if (handle != INVALID_SOCKET)
        Close();
}

int LprSocket::Create()
{
    if (handle != INVALID_SOCKET)
        return 1;
    handle = socket(AF_INET, SOCK_STREAM, 0);
    u_long nonBlocking = 1;
    if (handle == INVALID_SOCKET || ioctlsocket(handle, FIONBIO, &nonBlocking) == SOCKET_ERROR) {
        lastError = WSAGetLastError();
        Close();
        return 0;
    }
    return 1;
}

void LprSocket::Watch(HWND box, const int *flag, DWORD milliseconds)
{
    cancelBox = box;
    cancelFlag = flag;
    timeout = milliseconds;
}

/* A tenth of a second between looks at the cancel box: Cancel ends a wait
 * at once to the eye, and an idle wait costs nothing measurable. */
#define LPR_WAIT_SLICE_MS 100

/* Waits until the socket can be read (or written, or its connection has
 * failed); 1 then, 0 with WSAEINTR after a cancel or WSAETIMEDOUT when the
 * time-out has passed. */
int LprSocket::Wait(int forWrite)
{
    DWORD start = GetTickCount();
    for (;;) {
        fd_set ready, failed;
        FD_ZERO(&ready);
        FD_ZERO(&failed);
        FD_SET(handle, &ready);
        FD_SET(handle, &failed);
        timeval slice = { 0, LPR_WAIT_SLICE_MS * 1000 };
        int count = select(0, forWrite ? NULL : &ready, forWrite ? &ready : NULL, &failed, &slice);
        if (count == SOCKET_ERROR) {
            lastError = WSAGetLastError();
            return 0;
        }
        if (count > 0)
            return 1;
        if (cancelBox != NULL)
            UtilsYield(cancelBox);
        if (cancelFlag != NULL && *cancelFlag == CANCEL_BY_USER) {
            lastError = WSAEINTR;
            return 0;
        }
        if (GetTickCount() - start >= timeout) {
            lastError = WSAETIMEDOUT;
            return 0;
        }
    }
}

/* A host name, or a dotted address looked up by address; its first address,
 * and the port when it is above 0. */
int LprSocket::Resolve(const char *name, int port, sockaddr_in *address)
{
    hostent *host = gethostbyname(name);
    if (host == NULL) {
        unsigned long dotted = inet_addr(name);
        if (dotted == INADDR_NONE) {
            lastError = WSAGetLastError();
            return 0;
        }
        // A dotted address is accepted only when this reverse lookup finds a host for it.
        host = gethostbyaddr((const char *)&dotted, 4, AF_INET);
        if (host == NULL) {
            lastError = WSAGetLastError();
            return 0;
        }
    }
    // The copy below takes exactly four bytes, so an entry with no address or another length is
    // turned away first.
    if (host->h_addr_list[0] == NULL || host->h_length != 4) {
        lastError = WSANO_DATA;
        return 0;
    }
    // Copied at once, because Windows Sockets owns the hostent and may reuse it on the next
    // lookup.
    memcpy(&address->sin_addr, host->h_addr_list[0], 4);
    if (port > 0)
        address->sin_port = htons((u_short)port);
    return 1;
}

int LprSocket::Bind(const char *host, int port)
{
    lastError = 0;
    if (!Resolve(host, port, &local))
        return 0;
    // A failed bind leaves the handle open; the caller closes it before trying the next port.
    if (bind(handle, (const sockaddr *)&local, sizeof local) == SOCKET_ERROR) {
        lastError = WSAGetLastError();
        return 0;
    }
    bound = 1;
    return 1;
}

int LprSocket::Connect(const char *host, int port)
{
    if (!Resolve(host, port, &remote))
        return 0;
    if (connect(handle, (const sockaddr *)&remote, sizeof remote) == 0)
        return 1;
    lastError = WSAGetLastError();
    if (lastError != WSAEWOULDBLOCK || !Wait(1))
        return 0;
    /* The wait ends both when the connection is made and when it failed. */
    int error = 0, size = sizeof error;
    if (getsockopt(handle, SOL_SOCKET, SO_ERROR, (char *)&error, &size) == SOCKET_ERROR)
        error = WSAGetLastError();
    lastError = error;
    return error == 0;
}

int LprSocket::SendFormat(const char *format, ...)
{
    char command[LPR_COMMAND_SIZE];
    va_list args;
    va_start(args, format);
    KorvFormatV(command, sizeof command, format, args);
    va_end(args);
    // The terminator is not sent. Measuring the text this way works because the command bytes are
    // 2 to 5, not 0.
    return Send(command, lstrlenA(command));
}

int LprSocket::Send(const void *bytes, int length)
{
    const char *next = (const char *)bytes;
    while (length > 0) {
        int sent = send(handle, next, length, 0);
        if (sent == SOCKET_ERROR) {
            lastError = WSAGetLastError();
            if (lastError == WSAEWOULDBLOCK && Wait(1))
                continue;
            return 0;
        }
        next += sent;
        length -= sent;
    }
    return 1;
}

int LprSocket::ReceiveByte(void *context, char *byte)
{
    LprSocket *socket = (LprSocket *)context;
    for (;;) {
        int got = recv(socket->handle, byte, 1, 0);
        if (got != SOCKET_ERROR)
            return got == 1;
        socket->lastError = WSAGetLastError();
        if (socket->lastError != WSAEWOULDBLOCK || !socket->Wait(0))
            return 0;
    }
}

int LprSocket::ReadAck()
{
    char byte;
    // The order matters: byte has no value until ReceiveByte succeeds.
    return ReceiveByte(this, &byte) && byte == 0;
}

int LprSocket::ReadLine(char *line)
{
    // Receiving single bytes leaves everything after the LF in the socket for the next read.
    return LprReadLine(ReceiveByte, this, line);
}

void LprSocket::ReadReply(LprReply *reply)
{
    LprReplyRead(reply, ReceiveByte, this);
}

/* Keeps the error number of the call that failed. */
void LprSocket::Close()
{
    if (handle != INVALID_SOCKET)
        closesocket(handle);
    // Resetting the handle lets Create open a new socket and keeps the destructor from closing the
    // old one twice.
    handle = INVALID_SOCKET;
    Socket_ClearAddress(&local);
    Socket_ClearAddress(&remote);
    bound = 0;
}
