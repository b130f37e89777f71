/*
 * The transfer that urlget and ftpget share.  The command's thread owns the
 * cancel box (and urlget's display box) and dispatches their messages; the
 * worker reads the WinINet handle and hands each block on.  The worker's
 * window calls (the cancel box text, display box text, the final signal)
 * are sent to the command's thread, which therefore keeps dispatching until
 * the worker has ended, also after a Cancel.
 */
#include <stdio.h>
#include "inetint.h"

/* Each cancel box text is a message sent to the command's thread (about
 * 120 us under Wine); once a block it would be paid thousands of times a
 * second, and nobody reads a count that changes faster than this. */
#define INET_STATUS_MS 50

static int Inet_Flag(const InetTransfer *t)
{
    return *(volatile const int *)&t->cancelFlag;
}

static void Inet_ShowStatus(InetTransfer *t)
{
    char status[INET_TEXT_SIZE];
    Api_Format(status, sizeof status, t->statusFormat, t->shownName, (unsigned)t->total);
    UtilsCancelBoxText(t->cancelBox, status);
    t->lastStatus = GetTickCount();
}

static DWORD WINAPI Inet_Worker(LPVOID parameter)
{
    InetTransfer *t = (InetTransfer *)parameter;
    /* Room for a terminating NUL. */
    char *block = (char *)HeapAlloc(GetProcessHeap(), 0, t->blockSize + 4);
    if (block == NULL)
        t->writeError = ERROR_NOT_ENOUGH_MEMORY;
    DWORD count = 0, shown = 0;
    while (block != NULL && Inet_Flag(t) == CANCEL_RUNNING &&
           InternetReadFile(t->source, block, t->blockSize, &count) && count > 0) {
        if (!t->deliver(t, block, count))
            break;
        t->total += count;
        if (GetTickCount() - t->lastStatus >= INET_STATUS_MS) {
            Inet_ShowStatus(t);
            shown = t->total;
        }
    }
    /* The last count is always shown before the box goes. */
    if (Inet_Flag(t) == CANCEL_RUNNING) {
        if (shown != t->total)
            Inet_ShowStatus(t);
        UtilsCancelBoxSignal(t->cancelBox, CANCEL_STOPPED);
    }
    if (block != NULL)
        HeapFree(GetProcessHeap(), 0, block);
    return 0;
}

/* Dispatches one message of the command's thread; a quit request is kept
 * for the end of the transfer. */
static void Inet_Dispatch(InetTransfer *t, MSG *msg, bool *quit)
{
    if (msg->message == WM_QUIT) {
        *quit = true;
        return;
    }
    if (t->cancelBox && IsDialogMessageA(t->cancelBox, msg))
        return;
    TranslateMessage(msg);
    DispatchMessageA(msg);
}

int Inet_RunTransfer(InetTransfer *t, InetHandle *source)
{
    t->source = source->h;
    t->lastStatus = GetTickCount();
    DWORD id;
    HANDLE worker = CreateThread(NULL, 0, Inet_Worker, t, 0, &id);
    if (worker == NULL)
        return 0;
    MSG msg;
    bool quit = false;
    while (Inet_Flag(t) == CANCEL_RUNNING && !quit) {
        if (GetMessageA(&msg, NULL, 0, 0) <= 0)
            quit = true;
        else
            Inet_Dispatch(t, &msg, &quit);
    }
    if (Inet_Flag(t) != CANCEL_STOPPED) {
        /* Cancelled: closing the handle ends a read in progress where
         * WinINet allows it (Wine's fills its block first), and the worker
         * stops at its next look at the flag. */
        t->cancelFlag = CANCEL_BY_USER;
        source->Close();
    }
    while (MsgWaitForMultipleObjects(1, &worker, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1)
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            Inet_Dispatch(t, &msg, &quit);
    CloseHandle(worker);
    if (quit)
        PostQuitMessage(0);
    return 1;
}

HINTERNET Inet_OpenSession(bool viaProxy, const char *proxy)
{
    if (viaProxy)
        return InternetOpenA(INET_AGENT, INTERNET_OPEN_TYPE_PROXY, proxy, NULL, 0);
    return InternetOpenA(INET_AGENT, INTERNET_OPEN_TYPE_DIRECT, NULL, NULL, 0);
}

bool Inet_WriteBlock(InetTransfer *t, char *block, DWORD count)
{
    SetLastError(0);
    if (fwrite(block, 1, count, (FILE *)t->target) == count)
        return true;
    t->writeError = GetLastError() ? GetLastError() : ERROR_WRITE_FAULT;
    return false;
}

bool Inet_CloseFile(FILE *file, DWORD *error)
{
    SetLastError(0);
    if (fclose(file) == 0)
        return true;
    *error = GetLastError() ? GetLastError() : ERROR_WRITE_FAULT;
    return false;
}
