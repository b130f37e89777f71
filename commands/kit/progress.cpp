/*
 * The cancel box of a command whose display box fills while it works, text
 * added to a display box in one piece, and the listing of matching lines.
 */
#include <stdarg.h>
#include "progress.h"
#include "reports.h"
#include "pathtext.h"

#define PROGRESS_LOOK_MS 50

int ApiProgress::Open(HWND owner, const char *title)
{
    box = UtilsCancelBox(owner, title, "", &flag);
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
    UtilsCancelBoxText(box, text);
}

bool ApiProgress::Cancelled()
{
    /* Looking at the queue costs more under Wine than a block of a file. */
    if (GetTickCount() - lastLook >= PROGRESS_LOOK_MS) {
        UtilsYield(box);
        lastLook = GetTickCount();
    }
    return flag != CANCEL_RUNNING;
}

void ApiProgress::Finish(HWND displayBox)
{
    DisplayBoxModelessEnable(displayBox);
    UtilsCancelBoxDestroy(box);
    box = NULL;
    DisplayBoxWait(displayBox);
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
    if (!DisplayBoxAddText(box, text.c_str())) {
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find("\r\n", at);
            end = end == std::string::npos ? text.size() : end + 2;
            if (!DisplayBoxAddText(box, text.substr(at, end - at).c_str()))
                break;
            at = end;
        }
    }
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
    Api_Format(whole, sizeof whole, "%s\\%s", directory, name);
    TooLong(command, whole);
}

void ApiWalkEnd::Summary(char *out, size_t size, const char *complete, long long files) const
{
    char skipped[64] = "";
    if (tooLong == 1)
        Api_Format(skipped, sizeof skipped, "1 path was too long and was skipped\r\n");
    else if (tooLong > 1)
        Api_Format(skipped, sizeof skipped, "%i paths were too long and were skipped\r\n", tooLong);
    if (cancelled)
        Api_Format(out, size, "Cancelled after %I64i files\r\n%s", files, skipped);
    else
        Api_Format(out, size, "%s%s", complete, skipped);
}
