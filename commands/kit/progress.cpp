/*
 * The cancel box of a command that works and its status, text batched into
 * a display box, the serving wait, and the listing of matching lines.
 */
#include <stdarg.h>
#include "progress.h"
#include "reports.h"
#include "pathtext.h"

ApiProgress::~ApiProgress()
{
    Close();
    DeleteCriticalSection(&lock);
}

int ApiProgress::Open(HWND owner, const char *title, const char *text)
{
    box = UtilsCancelBox(owner, title, text, &flag);
    lastLook = GetTickCount();
    return box != NULL;
}

void ApiProgress::Text(const char *format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    KorvFormatV(text, sizeof text, format, args);
    va_end(args);
    EnterCriticalSection(&lock);
    statusPending = false;
    LeaveCriticalSection(&lock);
    UtilsCancelBoxText(box, text);
}

void ApiProgress::Status(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    StatusV(format, args);
    va_end(args);
}

void ApiProgress::StatusV(const char *format, va_list args)
{
    EnterCriticalSection(&lock);
    KorvFormatV(status, sizeof status, format, args);
    statusFormat = NULL;
    statusPending = true;
    LeaveCriticalSection(&lock);
}

void ApiProgress::StatusPaths(const char *format, const char *first, const char *second)
{
    EnterCriticalSection(&lock);
    lstrcpynA(statusFirst, first, sizeof statusFirst);
    lstrcpynA(statusSecond, second, sizeof statusSecond);
    statusFormat = format;
    statusPending = true;
    LeaveCriticalSection(&lock);
}

void ApiProgress::Count(unsigned __int64 done, unsigned __int64 total)
{
    EnterCriticalSection(&lock);
    counted = true;
    filesDone = done;
    filesTotal = total;
    statusPending = true;
    LeaveCriticalSection(&lock);
}

/* Setting a control's text costs several times a file copy under Wine, so
 * the box shows the latest text whenever it is looked at.  The count goes
 * first: the box has room for four lines. */
void ApiProgress::Show()
{
    char shown[sizeof status + 64];
    EnterCriticalSection(&lock);
    bool pending = statusPending;
    if (pending && statusFormat) {
        KorvFormat(status, sizeof status, statusFormat, statusFirst, statusSecond);
        statusFormat = NULL;
    }
    if (pending && counted && filesTotal > 0)
        KorvFormat(shown, sizeof shown, "%I64u of %I64u files done\r\n%s", filesDone, filesTotal,
                   status);
    else if (pending && counted)
        KorvFormat(shown, sizeof shown, "%I64u files done\r\n%s", filesDone, status);
    else if (pending)
        lstrcpynA(shown, status, sizeof shown);
    statusPending = false;
    LeaveCriticalSection(&lock);
    if (pending)
        UtilsCancelBoxText(box, shown);
}

bool ApiProgress::StatusShown()
{
    EnterCriticalSection(&lock);
    bool shown = !statusPending;
    LeaveCriticalSection(&lock);
    return shown;
}

bool ApiProgress::Cancelled()
{
    if (GetTickCount() - lastLook >= PROGRESS_LOOK_MS) {
        Show();
        if (writer && writer->Due())
            writer->Flush();
        UtilsYield(box);
        lastLook = GetTickCount();
    }
    return flag != CANCEL_RUNNING;
}

void ApiProgress::Close()
{
    if (box)
        UtilsCancelBoxDestroy(box);
    box = NULL;
}

void ApiProgress::Finish(HWND displayBox)
{
    if (writer)
        writer->Flush();
    DisplayBoxModelessEnable(displayBox);
    Close();
    DisplayBoxWait(displayBox);
}

/* One piece into the box: whole, else line by line as long as the box
 * takes them. */
static void Box_AddPiece(HWND box, const std::string &piece)
{
    if (DisplayBoxAddText(box, piece.c_str()))
        return;
    for (size_t at = 0; at < piece.size();) {
        size_t end = piece.find("\r\n", at);
        end = end == std::string::npos ? piece.size() : end + 2;
        if (!DisplayBoxAddText(box, piece.substr(at, end - at).c_str()))
            break;
        at = end;
    }
}

void ApiBoxWriter::Add(const std::string &piece)
{
    if (piece.empty())
        return;
    text += piece;
    ends.push_back(text.size());
    if (text.size() >= batch || GetTickCount() - lastFlush >= BOX_BATCH_MS)
        Flush();
}

bool ApiBoxWriter::Due() const
{
    return !text.empty() && GetTickCount() - lastFlush >= BOX_BATCH_MS;
}

void ApiBoxWriter::Flush()
{
    /* The box refuses a text that would take it past its limit: then each
     * piece goes in as it would have by itself, so that what fits and the
     * order are those of one addition per piece. */
    if (!text.empty() && !DisplayBoxAddText(box, text.c_str())) {
        size_t at = 0;
        for (size_t end : ends) {
            Box_AddPiece(box, text.substr(at, end - at));
            at = end;
        }
    }
    text.clear();
    ends.clear();
    lastFlush = GetTickCount();
}

static void CALLBACK BoxFeed_Tick(HWND, UINT, UINT_PTR id, DWORD)
{
    ((ApiBoxFeed *)id)->Take();
}

ApiBoxFeed::ApiBoxFeed(HWND displayBox) : writer(NULL)
{
    InitializeCriticalSection(&lock);
    if (displayBox)
        Start(displayBox);
}

/* The timer's number is the feed itself, which is how its procedure finds it. */
void ApiBoxFeed::Start(HWND displayBox)
{
    writer.box = displayBox;
    SetTimer(displayBox, (UINT_PTR)this, BOX_BATCH_MS, BoxFeed_Tick);
}

ApiBoxFeed::~ApiBoxFeed()
{
    if (writer.box) {
        KillTimer(writer.box, (UINT_PTR)this);
        Take();
    }
    DeleteCriticalSection(&lock);
}

void ApiBoxFeed::Add(const std::string &text)
{
    if (text.empty())
        return;
    EnterCriticalSection(&lock);
    handed += text;
    handedEnds.push_back(handed.size());
    LeaveCriticalSection(&lock);
}

void ApiBoxFeed::Take()
{
    std::string pieces;
    std::vector<size_t> ends;
    EnterCriticalSection(&lock);
    pieces.swap(handed);
    ends.swap(handedEnds);
    LeaveCriticalSection(&lock);
    size_t at = 0;
    for (size_t end : ends) {
        writer.Add(pieces.substr(at, end - at));
        at = end;
    }
    writer.Flush();
}

/* The one serving wait: until the worker's handle is signalled or the
 * time-out, dispatching this thread's messages (the dialog's keys, when
 * one is given, and the display boxes'), and with a progress, looking at
 * it every PROGRESS_LOOK_MS.  A WM_QUIT is kept and posted again at the
 * end, so that the thread's own loop still ends; a progress's work stops
 * on it as on Cancel. */
static bool Serving_Wait(HANDLE worker, DWORD timeout, ApiProgress *progress)
{
    HWND dialog = progress ? progress->box : NULL;
    DWORD start = GetTickCount();
    bool quit = false, signalled = false;
    WPARAM code = 0;
    for (;;) {
        DWORD now = GetTickCount(), spent = now - start;
        if (progress && now - progress->lastLook >= PROGRESS_LOOK_MS) {
            progress->Show();
            progress->lastLook = now;
        }
        DWORD left = timeout == INFINITE ? INFINITE : spent >= timeout ? 0 : timeout - spent;
        if (progress) {
            DWORD look = PROGRESS_LOOK_MS - (now - progress->lastLook);
            left = left < look ? left : look;
        }
        DWORD got = MsgWaitForMultipleObjects(1, &worker, FALSE, left, QS_ALLINPUT);
        bool timeLeft = timeout == INFINITE || GetTickCount() - start < timeout;
        if (got == WAIT_TIMEOUT && timeLeft)
            continue;       /* a look is due */
        if (got != WAIT_OBJECT_0 + 1) {
            signalled = got == WAIT_OBJECT_0;
            break;
        }
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quit = true;
                code = msg.wParam;
                if (progress)
                    progress->flag = CANCEL_BY_USER;
            } else if (!(dialog && IsDialogMessageA(dialog, &msg)) &&
                       !DisplayBoxTranslateAccelerator(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
        if (!timeLeft)
            break;
    }
    if (quit)
        PostQuitMessage((int)code);
    return signalled;
}

bool Api_WaitServing(HANDLE worker, DWORD timeout)
{
    return Serving_Wait(worker, timeout, NULL);
}

bool ApiProgress::Watch(HANDLE worker, DWORD timeout)
{
    return Serving_Wait(worker, timeout, this);
}

void ApiBoxText::Add(const char *format, ...)
{
    char line[1024];
    va_list args;
    va_start(args, format);
    KorvFormatV(line, sizeof line, format, args);
    va_end(args);
    text += line;
}

void ApiBoxText::Flush()
{
    if (text.empty())
        return;
    if (feed)
        feed->Add(text);
    else if (writer)
        writer->Add(text);
    else
        Box_AddPiece(box, text);
    text.clear();
}

#define MATCH_SHOWN 128         /* characters of a matching line listed */
#define MATCH_MOST 64           /* matching lines listed per file */

bool ApiMatchList::Add(unsigned number, const char *text, size_t length)
{
    if (count == 0)
        out.Add("%s\r\n", path);
    out.Add("Line %u: %.*s\r\n", number, (int)(length < MATCH_SHOWN ? length : MATCH_SHOWN), text);
    if (++count < MATCH_MOST)
        return true;
    out.Add("Stopping after %i matches\r\n", MATCH_MOST);
    return false;
}

void ApiWalkEnd::TooLong(const char *command, const char *path)
{
    if (tooLong++ == 0)
        ReportPathTooLong(command, path);
}

void ApiWalkEnd::TooLong(const char *command, const char *directory, const char *name)
{
    char whole[2 * API_PATH_SIZE];
    KorvFormat(whole, sizeof whole, "%s\\%s", directory, name);
    TooLong(command, whole);
}

void ApiWalkEnd::Summary(char *out, size_t size, const char *complete, long long files) const
{
    char skipped[64] = "";
    if (tooLong == 1)
        KorvFormat(skipped, sizeof skipped, "1 path was too long and was skipped\r\n");
    else if (tooLong > 1)
        KorvFormat(skipped, sizeof skipped, "%i paths were too long and were skipped\r\n", tooLong);
    if (cancelled)
        KorvFormat(out, size, "Cancelled after %I64i files\r\n%s", files, skipped);
    else
        KorvFormat(out, size, "%s%s", complete, skipped);
}
