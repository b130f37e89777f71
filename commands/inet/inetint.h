/*
 * What urlget and ftpget share: the kit's conventions (the record held for
 * its whole run, the message routine, the system error text; the last two
 * in this library's voice, with WinINet's own texts) and the transfer on a
 * worker thread.
 */
#ifndef INETINT_H
#define INETINT_H

#include <stdio.h>
#include <windows.h>
#include <wininet.h>
#include "kit.h"
#include "inettext.h"

#define INET_CAPTION "Korvex Internet"
#define INET_MESSAGE_SIZE 4096
#define INET_AGENT "QelInternet"
/* A display box takes the data in 4 KiB blocks, each shown up to its first
 * NUL.  A file takes it in 256 KiB blocks: under Wine every InternetReadFile
 * costs about 65 us besides the data it moves, so that 4 KiB reads of a
 * 512 MiB file ran at a fourteenth of curl's speed, 256 KiB reads at about
 * curl's own (bench/inet).  Larger reads were faster still, but a read ends
 * only when its block is full, so on a slow line the count and a Cancel
 * would wait seconds for each one. */
#define INET_BLOCK 4096
#define INET_FILE_BLOCK (256 * 1024)

extern HINSTANCE inetInstance;

/* A WinINet handle, closed once. */
struct InetHandle {
    HINTERNET h = NULL;
    InetHandle() = default;
    ~InetHandle() { Close(); }
    InetHandle(const InetHandle &) = delete;
    InetHandle &operator=(const InetHandle &) = delete;
    void Close() { if (h) InternetCloseHandle(h); h = NULL; }
};

/* One run of a worker that reads a WinINet handle while the command's
 * thread serves the cancel box.  The worker stops when the data ends or the
 * flag leaves 0, and signals the box (flag 1) when it has stopped. */
struct InetTransfer {
    HINTERNET source = NULL;    /* read by the worker */
    HWND cancelBox = NULL;      /* owned by the command's thread */
    int cancelFlag = 0;         /* 0 running, 1 worker finished, 2 Cancel */
    const char *shownName = ""; /* as the status text names it */
    const char *statusFormat = "";  /* "...%s...%u bytes read" */
    DWORD blockSize = INET_BLOCK;
    DWORD total = 0;
    DWORD lastStatus = 0;
    /* Takes each block (block[count] may be written); false when the block
     * could not be kept, with writeError set. */
    bool (*deliver)(InetTransfer *transfer, char *block, DWORD count) = NULL;
    void *target = NULL;        /* what deliver writes to */
    DWORD writeError = 0;       /* the system error that stopped the worker */
};

/* Runs the transfer's worker and dispatches the thread's messages until
 * the flag leaves 0; after a Cancel the source is closed.  Returns once the worker has stopped; 0 when it could not be
 * started. */
int Inet_RunTransfer(InetTransfer *transfer, InetHandle *source);

/* The session: through the proxy (whose name may be empty) or direct. */
HINTERNET Inet_OpenSession(bool viaProxy, const char *proxy);

/* Deliveries: fwrite to the FILE in target. */
bool Inet_WriteBlock(InetTransfer *transfer, char *block, DWORD count);

/* Closes a written file; false with *error set when its end did not reach
 * the disk. */
bool Inet_CloseFile(FILE *file, DWORD *error);

#endif
