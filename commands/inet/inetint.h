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

/* How long a peer may say nothing before the command gives up: the
 * "InternetTimeout" setting of section "Korvex", in seconds. */
#define INET_TIMEOUT_KEY "InternetTimeout"
#define INET_TIMEOUT_DEFAULT 30

#define INET_UNKNOWN_SIZE (~0ULL)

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

/* A text that may hold a secret (a password, the credentials or their
 * header, a URL with a user part): wiped when it goes. */
template <size_t N>
struct InetSecret {
    char text[N] = "";
    InetSecret() = default;
    ~InetSecret() { Inet_Wipe(text, sizeof text); }
    InetSecret(const InetSecret &) = delete;
    InetSecret &operator=(const InetSecret &) = delete;
};

/* The command's record holds the password as it was typed (in its line
 * and its tail): wiped before its owner frees it.  Declared after the
 * OwnedRecord, so that it goes first. */
struct InetWipedRecord {
    CommandRecord *r;
    ~InetWipedRecord() { Inet_Wipe(r, sizeof *r); }
};

/* Why a call of the worker failed: the error and the server's last reply.
 * WinINet keeps the reply per thread, so both are taken on the thread that
 * made the call, at once. */
struct InetFailure {
    DWORD error = 0;
    char reply[INET_TEXT_SIZE * 2] = "";
    void Take();
};

/* The text of a failure for a message: the system's text of the error
 * when it has one, then the server's reply when there was one. */
void Inet_FailureText(const InetFailure &failure, char *out, size_t size);

/* How the reading step and the output file were settled. */
enum InetSettled {
    INET_SETTLED_COMPLETE, /* all came, and the file is in the target's place */
    INET_SETTLED_CANCELLED, /* Cancel: nothing more to say */
    INET_SETTLED_NO_WORKER, /* the worker could not start: reported */
    INET_SETTLED_REPORTED, /* the file could not be written or put in place: reported */
    INET_SETTLED_TIMED_OUT, /* the peer fell silent: for the command to report */
    INET_SETTLED_FAILED, /* the read failed or was cut short: the same */
};

enum InetOutcome {
    INET_FINISHED, /* the step ended by itself: see its result */
    INET_CANCELLED, /* Cancel (or Esc) in the cancel box */
    INET_TIMED_OUT, /* the peer said nothing for the InternetTimeout */
    INET_NO_WORKER, /* the worker could not be started */
};

/*
 * One transfer of urlget or ftpget.  It lives on the process heap and is
 * shared by the command's thread, which owns the windows and serves them,
 * and a worker for each step (opening, then reading), which makes every
 * call that waits on the peer.  Wine's WinINet ends no call in progress,
 * not even when its handle is closed, so a Cancel or a time-out cannot
 * always wait for the worker: the command then leaves it behind and ends,
 * and the worker, once its call returns, touches nothing of the command's
 * and frees the transfer.  Whichever of the two lets go last deletes it.
 */
class InetTransfer
{
public:
    /* Set by the command before the first step. */
    ApiProgress progress; /* the cancel box, owned by the command's thread */
    DWORD blockSize = INET_BLOCK;
    InetHandle session, connection, source;
    UtilsNewFile *newFile = NULL; /* the output beside its target, or none */
    bool textMode = false; /* every LF written becomes CR LF */

    /* Results of the steps, read by the command once a step finished. */
    InetFailure failure; /* why the step failed */
    unsigned long long total = 0; /* bytes delivered */
    unsigned long long expected = INET_UNKNOWN_SIZE; /* the announced size */

    InetTransfer();
    virtual ~InetTransfer();

    /* The opening step, on the worker: sets source; false when it failed
     * (failure says why, or the command stopped listening). */
    virtual bool Open() = 0;
    /* Takes one block (block[count] may be written); false when it could
     * not be kept (writeError says why). */
    virtual bool Deliver(char *block, DWORD count) = 0;
    /* The cancel box text of the reading step, handed to the progress
     * after each block (shown at its next look). */
    virtual void ShowProgress() = 0;
    /* After the last block, on the worker: false when the peer says the
     * data was not complete (failure says why). */
    virtual bool Finish() { return true; }

    /* Writes a block into the new file; false with writeError set. */
    bool WriteBlock(const char *block, DWORD count);
    /* Creates the new file beside the target; false with the last error. */
    bool CreateOutput(const char *target);
    /* Puts the new file in the target's place; false with the last error,
     * the old target then untouched. */
    bool CommitOutput();
    /* Settles the new file of a transfer that did not complete, the old
     * target untouched: with a target, what was received (if anything) is
     * kept as "<target>.part", and note receives the sentence for the
     * message that says where ("" when nothing was kept); without one, the
     * new file goes. */
    void AbandonOutput(const char *target = NULL, char *note = NULL, size_t size = 0);

    /* Runs the reading step and settles the new file (when there is one):
     * in the target's place when all came, else abandoned, what came kept
     * as "<target>.part" (note names it for the message).  A worker that
     * could not start, a failed write and a file that could not take the
     * target's place are reported here. */
    InetSettled ReadAndSettle(const char *target, char *note, size_t size);
    /* Closes the cancel box (before a message, as the box must not stay). */
    void CloseCancelBox();

    /* Runs one step on a worker while this thread serves its windows
     * (ApiProgress::Watch), until the step ends, the user cancels (or a
     * WM_QUIT comes, which is passed on) or the peer is silent for the
     * time-out. */
    InetOutcome Run(bool reading);
    /* Lets go of the transfer (the command's hold); its handles are closed
     * on a thread of its own.  What was written must be settled first. */
    void Release();

    /* For the steps: a cancel box text at once (from the worker, a call
     * that the command's thread serves), unless the command has stopped
     * listening; the note that the peer is alive. */
    void Status(const char *format, ...) __attribute__((format(printf, 2, 3)));
    void Alive() { alive = GetTickCount(); }
    bool Stopped() const { return *(volatile const int *)&progress.flag != CANCEL_RUNNING; }

    DWORD writeError = 0; /* the system error of a failed write */
    bool stepResult = false; /* what the last step returned */
    unsigned timeoutSeconds;

private:
    static DWORD WINAPI Worker(LPVOID parameter);
    bool ReadAll();
    void LeaveWorker();
    volatile LONG holds = 1;
    volatile DWORD alive;
    bool reading = false;
    bool left = false; /* under deliverLock */
    CRITICAL_SECTION deliverLock; /* the worker delivers, the command leaves */
};

/* The session: through the proxy (whose name may be empty) or direct. */
HINTERNET Inet_OpenSession(bool viaProxy, const char *proxy);
/* Gives a connection the time-outs of its calls: the setting plus a
 * margin, so that the command's own watch speaks first.  Wine's WinINet
 * takes them from the connection, not from the session. */
void Inet_SetTimeouts(HINTERNET connection, unsigned seconds);

/* A message that reports success: the library's caption and the
 * information icon. */
void Inet_Inform(const char *format, ...) __attribute__((format(printf, 1, 2)));

/* The InternetTimeout setting, at least 1. */
unsigned Inet_TimeoutSeconds(void);

#endif
