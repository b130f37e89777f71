/*
 * The transfer that urlget and ftpget share.  The command's thread owns the
 * cancel box (and urlget's display box) and serves them with the kit's
 * wait; a worker makes every call that waits on the peer (connecting,
 * logging in, opening, reading) and hands each block on: to the file, or
 * to the display box's feed, and its count to the progress.  Only a step's
 * text is sent to the command's thread, which serves it while it waits.
 */
#include <stdarg.h>
#include <initializer_list>
#include <stdio.h>
#include <string.h>
#include "inetint.h"
#include "korvfmt.h"

/* How long a Cancel or a time-out waits for the worker to stop before the
 * command leaves it behind: a worker that is moving data stops after its
 * block, one inside a silent call does not stop at all under Wine. */
#define INET_STOP_MS 1000

/* Takes the line ends and blanks off the end of a text. */
static void Inet_TrimEnd(char *text)
{
    size_t length = strlen(text);
    while (length > 0 &&
           (text[length - 1] == '\r' || text[length - 1] == '\n' || text[length - 1] == ' '))
        text[--length] = '\0';
}

void InetFailure::Take()
{
    error = GetLastError();
    DWORD code = 0, size = sizeof reply;
    reply[0] = '\0';
    if (!InternetGetLastResponseInfoA(&code, reply, &size) || size >= sizeof reply)
        reply[0] = '\0';
    Inet_TrimEnd(reply);
}

void Inet_FailureText(const InetFailure &failure, char *out, size_t size)
{
    SetLastError(failure.error);
    SystemErrorText system;
    size_t length = strlen(system.text);
    bool lineEnd = length > 0 && system.text[length - 1] == '\n';
    if (failure.reply[0] == '\0')
        KorvFormat(out, size, "%s", system.text);
    else if (lstrcmpA(system.text, "<unknown error>") == 0)
        KorvFormat(out, size, "%s", failure.reply);
    else
        KorvFormat(out, size, "%s%s%s", system.text, lineEnd ? "" : "\r\n", failure.reply);
}

void Inet_Inform(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    kitVoice.message(kitVoice.caption, MB_OK | MB_ICONINFORMATION, format, args);
    va_end(args);
}

unsigned Inet_TimeoutSeconds(void)
{
    int seconds = Api_Setting(INET_TIMEOUT_KEY, INET_TIMEOUT_DEFAULT);
    return seconds < 1 ? 1 : seconds > 86400 ? 86400 : seconds;
}

InetTransfer::InetTransfer()
{
    InitializeCriticalSection(&deliverLock);
    timeoutSeconds = Inet_TimeoutSeconds();
    alive = GetTickCount();
}

InetTransfer::~InetTransfer()
{
    if (newFile)
        UtilsNewFileDiscard(newFile, NULL);
    source.Close();
    connection.Close();
    session.Close();
    DeleteCriticalSection(&deliverLock);
}

/* Deletes a transfer on a thread of its own. */
static DWORD WINAPI Inet_Closer(LPVOID parameter)
{
    delete (InetTransfer *)parameter;
    FreeLibraryAndExitThread(inetInstance, 0);
    return 0;
}

/* Takes a hold on this library for a thread that may outlive the command
 * (and its host's hold on the library); false when none could be taken. */
static bool Inet_HoldLibrary(void)
{
    HMODULE self;
    return GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, (LPCSTR)&Inet_Closer,
                              &self) != 0;
}

void InetTransfer::Release()
{
    CloseCancelBox(); /* on the thread that owns it */
    if (InterlockedDecrement(&holds) != 0)
        return; /* a worker left behind deletes it */
    /* Closing WinINet's handles talks to the server as well (an FTP file
     * waits for the server's last reply, a connection sends QUIT), and a
     * silent server would hold the command there: a thread of its own
     * closes them. */
    if (Inet_HoldLibrary()) {
        HANDLE closer = UtilsCreateThread(NULL, 0, Inet_Closer, this, 0, NULL);
        if (closer != NULL) {
            CloseHandle(closer);
            return;
        }
        FreeLibrary(inetInstance);
    }
    delete this;
}

void InetTransfer::Status(const char *format, ...)
{
    if (Stopped())
        return;
    char text[INET_TEXT_SIZE];
    va_list args;
    va_start(args, format);
    KorvFormatV(text, sizeof text, format, args);
    va_end(args);
    progress.Text("%s", text);
}

bool InetTransfer::CreateOutput(const char *target)
{
    newFile = UtilsNewFileCreate(target, UTILS_NEWFILE_DIRECT_WHEN_NEW);
    return newFile != NULL;
}

bool InetTransfer::WriteBlock(const char *block, DWORD count)
{
    const char *end = block + count;
    for (const char *at = block; at < end;) {
        const char *lineEnd = textMode ? (const char *)memchr(at, '\n', (size_t)(end - at)) : NULL;
        DWORD piece = (DWORD)((lineEnd ? lineEnd : end) - at);
        if ((piece > 0 && !UtilsNewFileWrite(newFile, at, piece)) ||
            (lineEnd && !UtilsNewFileWrite(newFile, "\r\n", 2))) {
            writeError = GetLastError() ? GetLastError() : ERROR_WRITE_FAULT;
            return false;
        }
        at += piece + (lineEnd ? 1 : 0);
    }
    return true;
}

bool InetTransfer::CommitOutput()
{
    UtilsNewFile *file = newFile;
    newFile = NULL;
    return UtilsNewFileCommit(file, NULL, 0, 0) != 0;
}

void InetTransfer::AbandonOutput(const char *target, char *note, size_t size)
{
    if (note && size > 0)
        note[0] = '\0';
    if (newFile == NULL)
        return;
    UtilsNewFile *file = newFile;
    newFile = NULL;
    char part[UTILS_PATH_SIZE] = "";
    int length = target ? _snprintf(part, sizeof part, "%s.part", target) : -1;
    /* A new file that cannot take the name is deleted. */
    if (total > 0 && length > 0 && (size_t)length < sizeof part) {
        if (UtilsNewFileDiscard(file, part) && note)
            KorvFormat(note, size, "\r\nWhat was received is in \"%s\".", part);
    } else {
        UtilsNewFileDiscard(file, NULL);
    }
}

void InetTransfer::CloseCancelBox()
{
    progress.Close();
}

InetSettled InetTransfer::ReadAndSettle(const char *target, char *note, size_t size)
{
    note[0] = '\0';
    InetOutcome outcome = Run(true);
    CloseCancelBox();
    if (outcome == INET_NO_WORKER) {
        AbandonOutput();
        ShowMessage("Cannot create worker thread.");
        return INET_SETTLED_NO_WORKER;
    }
    if (outcome == INET_FINISHED && stepResult) {
        if (newFile && !CommitOutput()) {
            ShowMessage("Error writing file \"%s\"; error was:\r\n%s", target,
                        SystemErrorText().text);
            return INET_SETTLED_REPORTED;
        }
        return INET_SETTLED_COMPLETE;
    }
    if (writeError) {
        AbandonOutput();
        SetLastError(writeError);
        ShowMessage("Error writing file \"%s\"; error was:\r\n%s", target, SystemErrorText().text);
        return INET_SETTLED_REPORTED;
    }
    AbandonOutput(target, note, size);
    return outcome == INET_CANCELLED ? INET_SETTLED_CANCELLED
        : outcome == INET_TIMED_OUT  ? INET_SETTLED_TIMED_OUT
                                     : INET_SETTLED_FAILED;
}

/* Reads the source to its end; false after a read error, a block that
 * could not be kept, a stop or an incomplete end. */
bool InetTransfer::ReadAll()
{
    /* Room for a terminating NUL. */
    char *block = (char *)HeapAlloc(GetProcessHeap(), 0, blockSize + 4);
    if (block == NULL) {
        writeError = ERROR_NOT_ENOUGH_MEMORY;
        return false;
    }
    bool complete = false;
    unsigned long long counted = 0; /* the total of the last count handed over */
    for (;;) {
        DWORD count = 0;
        BOOL read = InternetReadFile(source.h, block, blockSize, &count);
        if (!read)
            failure.Take();
        Alive();
        if (count > 0) {
            EnterCriticalSection(&deliverLock);
            bool kept = !left && !Stopped() && Deliver(block, count);
            LeaveCriticalSection(&deliverLock);
            if (!kept)
                break;
            total += count;
            /* A count is made only once the last one was shown: a read
             * can bring a few kilobytes, and formatting a count after
             * every read made a 512 MiB fetch 10 to 20% slower. */
            if (progress.StatusShown()) {
                ShowProgress();
                counted = total;
            }
        }
        if (!read || Stopped())
            break;
        if (count == 0) {
            complete = Finish();
            break;
        }
    }
    /* The last count is always shown before the box goes. */
    if (counted != total)
        ShowProgress();
    HeapFree(GetProcessHeap(), 0, block);
    return complete;
}

DWORD WINAPI InetTransfer::Worker(LPVOID parameter)
{
    InetTransfer *t = (InetTransfer *)parameter;
    t->stepResult = t->reading ? t->ReadAll() : t->Open();
    if (InterlockedDecrement(&t->holds) == 0)
        delete t;
    /* The command took a hold on the library for this thread: a worker
     * left behind may end after the library was unloaded by its host. */
    FreeLibraryAndExitThread(inetInstance, 0);
    return 0;
}

/* Stops the worker from delivering again, without waiting on it: a
 * delivery makes no window call, so the lock is soon had. */
void InetTransfer::LeaveWorker()
{
    EnterCriticalSection(&deliverLock);
    left = true;
    LeaveCriticalSection(&deliverLock);
}

InetOutcome InetTransfer::Run(bool readStep)
{
    reading = readStep;
    stepResult = false;
    Alive();
    if (!Inet_HoldLibrary())
        return INET_NO_WORKER;
    InterlockedIncrement(&holds);
    DWORD id;
    HANDLE worker = UtilsCreateThread(NULL, 0, Worker, this, 0, &id);
    if (worker == NULL) {
        InterlockedDecrement(&holds);
        FreeLibrary(inetInstance);
        return INET_NO_WORKER;
    }
    const DWORD limit = timeoutSeconds * 1000;
    InetOutcome outcome = INET_FINISHED;
    for (;;) {
        bool ended = progress.Watch(worker, PROGRESS_LOOK_MS);
        /* A worker that saw the Cancel ends its step at once: a step
         * that did not complete was cancelled. */
        if (Stopped() && !(ended && stepResult)) {
            outcome = INET_CANCELLED;
            break;
        }
        if (ended)
            break;
        if (GetTickCount() - alive >= limit) {
            outcome = INET_TIMED_OUT;
            break;
        }
    }
    if (outcome == INET_FINISHED) {
        progress.Show(); /* the worker's last count */
    } else {
        progress.flag = CANCEL_BY_USER;
        if (!Api_WaitServing(worker, INET_STOP_MS))
            LeaveWorker();
    }
    CloseHandle(worker);
    return outcome;
}

HINTERNET Inet_OpenSession(bool viaProxy, const char *proxy)
{
    if (viaProxy)
        return InternetOpenA(INET_AGENT, INTERNET_OPEN_TYPE_PROXY, proxy, NULL, 0);
    return InternetOpenA(INET_AGENT, INTERNET_OPEN_TYPE_DIRECT, NULL, NULL, 0);
}

void Inet_SetTimeouts(HINTERNET connection, unsigned seconds)
{
    /* WinINet's own time-outs only end a worker that was left behind: two
     * seconds later than the command's watch, which reports first. */
    DWORD ms = (seconds + 2) * 1000;
    for (DWORD option : { INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT,
                          INTERNET_OPTION_RECEIVE_TIMEOUT })
        InternetSetOptionA(connection, option, &ms, sizeof ms);
}
