#include <windows.h>
#include <string.h>
#include "korvcmd.h"
#include "complete.h"
#include "parse.h"
#include "cmdbox.h"

#define TEXT_TOO_LONG "The command you have entered is too long: a command line may hold at most " \
    "%i characters."

static HostWindow *CommandBox_Host(HWND edit)
{
    return (HostWindow *)GetWindowLongPtrA(edit, GWLP_USERDATA);
}

/* The length of the clipboard's text as the edit field pastes it: a
 * one-line field takes the text up to its first line break. */
static size_t CommandBox_PasteLength(HWND edit)
{
    size_t length = 0;
    if (!IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboard(edit))
        return 0;
    HANDLE data = GetClipboardData(CF_TEXT);
    const char *text = data ? (const char *)GlobalLock(data) : NULL;
    if (text != NULL) {
        const char *end = strchr(text, '\n');
        length = end ? (size_t)(end - text) : strlen(text);
        if (end && length > 0 && text[length - 1] == '\r')
            length--;
        GlobalUnlock(data);
    }
    CloseClipboard();
    return length;
}

/* 1 when the paste fits the line the host reads; otherwise the user is
 * told and the box keeps its text.  The field itself would cut the
 * pasted text to fit, and the line would run cut. */
static int CommandBox_PasteFits(HWND edit)
{
    DWORD start = 0, end = 0;
    SendMessageA(edit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    size_t kept = (size_t)GetWindowTextLengthA(edit) - (end - start);
    if (kept + CommandBox_PasteLength(edit) <= KORV_TYPED_MAX)
        return 1;
    HostMessage(TEXT_TOO_LONG, KORV_TYPED_MAX);
    return 0;
}

/* The system's upper case of every character, for the order of names. */
static const unsigned char *CommandBox_UpperCase(void)
{
    static unsigned char upper[256];
    if (upper[1] == 0) {
        for (int c = 0; c < 256; c++)
            upper[c] = (unsigned char)c;
        CharUpperBuffA((char *)upper + 1, 255);
    }
    return upper;
}

/* The names that match the pattern, in order. */
static void CommandBox_FindNames(const char *pattern, CompleteMatches *matches)
{
    WIN32_FIND_DATAA data;
    matches->Clear();
    HANDLE find = FindFirstFileExA(pattern, FindExInfoBasic, &data, FindExSearchNameMatch, NULL,
                                   FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do
        matches->Add(data.cFileName, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    while (FindNextFileA(find, &data));
    FindClose(find);
    matches->Sort(CommandBox_UpperCase());
}

/* Starts a run of Tab presses on the line: 0 when nothing matches. */
static int CommandBox_StartRun(CompleteRun &run, const char *line, int backwards)
{
    char pattern[COMPLETE_PATH_SIZE];
    run.result.clear();
    run.matches.Clear();
    if (!Complete_FindWord(line, &run.word) || !Complete_Pattern(run.word, pattern, sizeof pattern))
        return 0;
    CommandBox_FindNames(pattern, &run.matches);
    if (run.matches.Count() == 0)
        return 0;
    run.line = line;
    run.shown = backwards ? run.matches.Count() - 1 : 0;
    return 1;
}

/* Tab (Shift+Tab backwards) with the caret at the end of the line: the
 * first press puts in the first name that completes the last word, each
 * further press the next (or the one before).  Returns 0 when the key is
 * not for completion (an empty or blank box, the caret elsewhere) and the
 * field takes it as before; a word that nothing completes beeps. */
static int CommandBox_OnTab(HostWindow *host, HWND edit, int backwards)
{
    char line[KORV_TYPED_MAX + 1];
    int length = GetWindowTextLengthA(edit);
    DWORD start = 0, end = 0;
    SendMessageA(edit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    if (length > KORV_TYPED_MAX || end != (DWORD)length)
        return 0;
    GetWindowTextA(edit, line, sizeof line);
    if (line[strspn(line, " ")] == '\0')
        return 0;

    CompleteRun &run = host->completion;
    size_t count = run.matches.Count();
    if (!run.result.empty() && run.result == line && count > 0) {
        run.shown = backwards ? (run.shown + count - 1) % count : (run.shown + 1) % count;
    } else if (!CommandBox_StartRun(run, line, backwards)) {
        MessageBeep(MB_OK);
        return 1;
    }

    char out[KORV_TYPED_MAX + 1];
    if (!Complete_Line(run.line.c_str(), run.word, run.matches.Name(run.shown),
                       run.matches.IsDirectory(run.shown), out, sizeof out)) {
        MessageBeep(MB_OK);
        return 1;
    }
    SetWindowTextA(edit, out);
    int at = lstrlenA(out);
    SendMessageA(edit, EM_SETSEL, at, at);
    run.result = out;
    return 1;
}

/* Up and Down walk the history as a shell's do: the list holds the newest
 * line first, Up goes back in time (from an empty or edited box to the
 * newest line), Down forward and past the newest to an empty box.  An
 * open drop-down list keeps its own keys. */
static int CommandBox_OnArrow(HostWindow *host, HWND edit, int older)
{
    HWND combo = host->command;
    if (SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0))
        return 0;
    LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    LRESULT at = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (at >= 0 && SendMessageA(combo, CB_GETLBTEXTLEN, at, 0) <= KORV_TYPED_MAX) {
        char entry[KORV_TYPED_MAX + 1] = "", shown[KORV_TYPED_MAX + 1] = "";
        SendMessageA(combo, CB_GETLBTEXT, at, (LPARAM)entry);
        GetWindowTextA(edit, shown, sizeof shown);
        if (strcmp(entry, shown) != 0)
            at = -1;            /* the box holds a line of its own */
    }
    LRESULT next = older ? at + 1 : at - 1;
    if (next >= count) {
        MessageBeep(0);
        return 1;
    }
    if (next < 0) {
        if (at >= 0) {
            SendMessageA(combo, CB_SETCURSEL, (WPARAM)-1, 0);
            SetWindowTextA(edit, "");
        }
        return 1;
    }
    SendMessageA(combo, CB_SETCURSEL, (WPARAM)next, 0);
    SendMessageA(combo, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    return 1;
}

static LRESULT CALLBACK CommandBox_Proc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HostWindow *host = CommandBox_Host(edit);
    switch (msg) {
    case WM_PASTE:
        if (!CommandBox_PasteFits(edit))
            return 0;
        break;
    case WM_KEYDOWN:
        if (wParam == VK_TAB && CommandBox_OnTab(host, edit, GetKeyState(VK_SHIFT) < 0)) {
            host->tabTaken = 1;
            return 0;
        }
        if ((wParam == VK_UP || wParam == VK_DOWN) && GetKeyState(VK_MENU) >= 0
            && CommandBox_OnArrow(host, edit, wParam == VK_UP))
            return 0;
        break;
    case WM_CHAR:
        /* The character that the completing Tab key gives. */
        if (wParam == '\t' && host->tabTaken) {
            host->tabTaken = 0;
            return 0;
        }
        /* Ctrl+A selects the line, as in other edit fields (Wine's field
         * copies with Ctrl+C itself but selects nothing with Ctrl+A). */
        if (wParam == 1) {
            SendMessageA(edit, EM_SETSEL, 0, -1);
            return 0;
        }
        break;
    }
    return CallWindowProcA(host->editProc, edit, msg, wParam, lParam);
}

void CommandBox_Attach(HostWindow *host)
{
    HWND edit = FindWindowExA(host->command, NULL, "Edit", NULL);
    if (edit == NULL)
        return;
    SendMessageA(host->command, CB_LIMITTEXT, KORV_TYPED_MAX, 0);
    SetWindowLongPtrA(edit, GWLP_USERDATA, (LONG_PTR)host);
    host->editProc = (WNDPROC)SetWindowLongPtrA(edit, GWLP_WNDPROC, (LONG_PTR)CommandBox_Proc);
}

int CommandBox_LineFits(HostWindow *host)
{
    if (GetWindowTextLengthA(host->command) <= KORV_TYPED_MAX)
        return 1;
    HostMessage(TEXT_TOO_LONG, KORV_TYPED_MAX);
    return 0;
}
