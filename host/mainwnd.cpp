/*
 * The main window procedure and its handlers.  Host window thread only:
 * command threads never touch this window.
 */
#include <windows.h>
#include <wtsapi32.h>
#include <string.h>
#include "korvcmd.h"
#include "korvfmt.h"
#include "korvhook.h"
#include "cmdbox.h"
#include "histfile.h"
#include "history.h"
#include "hostbox.h"
#include "hotkey.h"
#include "library.h"
#include "parse.h"
#include "resource.h"
#include "running.h"
#include "settings.h"
#include "mainwnd.h"

#define HISTORY_SHOWN 10           /* lines that the open history list shows */
#define END_NOTE_MS 30000          /* how long the end waits for its last message to be read */
#define SAME_PRESS_MS 250          /* the hook and the system hot key report one press this close */
#define FOREGROUND_TIMER 2         /* looks at the window in front, for the pass-through list */
#define FOREGROUND_TIMER_MS 50

// NULL until WM_NCCREATE has stored the pointer; the window procedure relies on that for the
// messages that come earlier.
static HostWindow *Host_Of(HWND window)
{
    return (HostWindow *)GetWindowLongPtrA(window, GWLP_USERDATA);
}

// The value -1 for both limits asks the system to take as many pages as it can out of the working
// set; they come back on use.
static void Host_TrimWorkingSet(void)
{
    SetProcessWorkingSetSize(GetCurrentProcess(), (SIZE_T)-1, (SIZE_T)-1);
}

/* The window hides and the user is back where the hot key found them.
 * The command's windows, and the programs it starts, may take the
 * foreground from there: the host hands on its right to it. */
void HostWindow_Hide(HostWindow *host)
{
    AllowSetForegroundWindow(ASFW_ANY);
    ShowWindow(host->window, SW_HIDE);
    if (host->previous != NULL && IsWindow(host->previous) && IsWindowVisible(host->previous))
        SetForegroundWindow(host->previous);
    host->previous = NULL;
    Host_TrimWorkingSet();
}

/* Places the command box and the buttons for the client width. */
static void Host_LayOut(HostWindow *host, int clientWidth)
{
    const HostLayout &l = host->layout;
    host->buttonGap = (clientWidth - 2 * l.buttonWidth) / 3;
    int buttonTop = l.lineDepth + 2 * l.gap;
    /* The height of a drop-down combo box is the box and its list. */
    int item = (int)SendMessageA(host->command, CB_GETITEMHEIGHT, 0, 0);
    if (item <= 0)
        item = l.lineDepth;
    MoveWindow(host->command, l.gap, l.gap, clientWidth - 2 * l.gap,
               l.lineDepth + HISTORY_SHOWN * item + 2 * l.gap, TRUE);
    MoveWindow(host->ok, host->buttonGap, buttonTop, l.buttonWidth, l.lineDepth, TRUE);
    MoveWindow(host->cancel, l.buttonWidth + 2 * host->buttonGap, buttonTop, l.buttonWidth,
               l.lineDepth, TRUE);
}

/* Puts the line at the top of the history unless it is the top entry
 * already; the oldest entry makes room only for a line that is added. */
static void Host_RecordHistory(HostWindow *host, const char *text)
{
    LRESULT count = SendMessageA(host->command, CB_GETCOUNT, 0, 0);
    int differs = 1;
    // CB_GETLBTEXT takes no buffer size, so the length is asked first. An entry longer than
    // KORV_TYPED_MAX cannot equal the typed line and counts as different without being read.
    if (count > 0 && SendMessageA(host->command, CB_GETLBTEXTLEN, 0, 0) <= KORV_TYPED_MAX) {
        char first[KORV_TYPED_MAX + 1] = "";
        SendMessageA(host->command, CB_GETLBTEXT, 0, (LPARAM)first);
        differs = strcmp(first, text) != 0;
    }
    if (!differs)
        return;
    if (count >= HISTORY_LIMIT)
        SendMessageA(host->command, CB_DELETESTRING, HISTORY_LIMIT - 1, 0);
    SendMessageA(host->command, CB_INSERTSTRING, 0, (LPARAM)text);
    History_Save(host);
}

/* OK or Enter: runs the line, records it and hides the window; an empty
 * box keeps the window, and so does a built-in command. */
static void Host_OnOk(HostWindow *host)
{
    char text[KORV_TYPED_MAX + 1];
    if (!CommandBox_LineFits(host))
        return;
    GetWindowTextA(host->command, text, sizeof text);
    if (text[0] == '\0')
        return;
    if (History_SendsMask(text)) {
        HostMessage("The password of this line was not kept in the history (it shows as "
                    "%s).  Type the password in its place.", HISTORY_MASK);
        return;
    }
    int own = DispatchCommand(text);
    Host_RecordHistory(host, text);
    SendMessageA(host->command, CB_SETCURSEL, 0, 0);
    SendMessageA(host->command, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    if (!own)
        HostWindow_Hide(host);
}

/* The user's Close: with commands running, the host asks first (on a box
 * of its own, so that the window goes on being served). */
static void Host_OnCloseRequest(HostWindow *host)
{
    int count = Running_Commands();
    if (count == 0) {
        HostWindow_End(host);
        return;
    }
    if (host->quitAsked)
        return;
    char question[KORV_MESSAGE_SIZE];
    if (count == 1)
        lstrcpynA(question, "1 command is running. Stop it and quit?", sizeof question);
    else
        _snprintf(question, sizeof question, "%i commands are running. Stop them and quit?", count);
    question[sizeof question - 1] = '\0';
    host->quitAsked = HostBox_Show(HOSTBOX_QUIT, MB_YESNO | MB_ICONQUESTION, question);
}


// Only the identifier is looked at, so a button and an accelerator with the same one act alike;
// notifications of the command box match no case and are dropped.
static void Host_OnCommand(HostWindow *host, int id)
{
    switch (id) {
    case IDM_MAIN_OK:
        Host_OnOk(host);
        break;
    case IDM_MAIN_CANCEL:
        SetWindowTextA(host->command, "");
        HostWindow_Hide(host);
        break;
    }
}

/* A dialog's private loop may have taken the quit message that the
 * host's end posted while the dialog was open: it is posted again. */
static void Host_AfterDialog(HostWindow *host)
{
    if (host->ended)
        PostQuitMessage(0);
}

/* Returns 1 when the system command was handled here. */
static int Host_OnSysCommand(HostWindow *host, WPARAM command)
{
    switch (command) {
    case IDM_SYS_HOTKEY:
        ChooseHotKey(host->window);
        Host_AfterDialog(host);
        return 1;
    case IDM_SYS_FONT:
        ChooseHostFont(host);
        Host_AfterDialog(host);
        return 1;
    case IDM_SYS_ABOUT:
        ShowAboutBox(host->window, host->module);
        Host_AfterDialog(host);
        return 1;
    }
    if ((command & 0xFFF0) == SC_CLOSE) {
        Host_OnCloseRequest(host);
        return 1;
    }
    if ((command & 0xFFF0) == SC_MINIMIZE) {
        HostWindow_Hide(host);
        return 1;
    }
    return 0;
}

/* The hook's request, or a second start: up, on top and in front. */
static void Host_OnShowRequest(HostWindow *host)
{
    HWND front = GetForegroundWindow();
    DWORD process = 0;
    GetWindowThreadProcessId(front, &process);
    if (front != NULL && process != GetCurrentProcessId())
        host->previous = front;
    ShowWindow(host->window, SW_RESTORE);
    BringWindowToTop(host->window);
    SetForegroundWindow(host->window);
}

/* The hot key, from the hook (WM_USER) or as the system hot key
 * (WM_HOTKEY).  Both may see the one press: the second report of it is
 * dropped.  The system's message carries the time of the press, the
 * hook's the time the hook saw it, which is later: a report the other way
 * is the same press only when the press came at most SAME_PRESS_MS before
 * the sighting, never when it came after it.  In a program of the
 * pass-through list the key was not meant for Korvex: the host stays
 * hidden and stands down while it is in front. */
static void Host_OnHotKey(HostWindow *host, UINT from)
{
    DWORD time = (DWORD)GetMessageTime();
    if (from != host->keyFrom && host->keyFrom != 0) {
        DWORD press = from == WM_HOTKEY ? time : host->keyTime;
        DWORD seen = from == WM_HOTKEY ? host->keyTime : time;
        if (seen - press < SAME_PRESS_MS)     /* a press after it wraps round */
            return;
    }
    host->keyTime = time;
    host->keyFrom = from;
    HWND front = GetForegroundWindow();
    if (HotKeyPassesThrough(front)) {
        FollowForeground(front);
        return;
    }
    Host_OnShowRequest(host);
}

/* After a resume or an unlock the hook is put in again and the key
 * registered again: either may have been lost while the session was away. */
static void Host_Rearm(HostWindow *host)
{
    if (host->ended)
        return;
    if (host->hookInstalled)
        HotKeyDeactivate();
    host->hookInstalled = HotKeyActivate(host->window) != NULL;
    RearmHotKey(host->window);
}

/* Calls the session library's function of that name for the window. */
static void Host_SessionNotice(HostWindow *host, const char *function)
{
    typedef BOOL (WINAPI *Notice)(HWND window, DWORD flags);
    Notice notice = host->sessions != NULL
                    ? (Notice)(void *)GetProcAddress(host->sessions, function) : NULL;
    if (notice != NULL)
        notice(host->window, NOTIFY_FOR_THIS_SESSION);
}

/* Starts following the window in front when the settings list programs
 * that keep the key, and the session's changes. */
void HostWindow_Follow(HostWindow *host)
{
    if (HotKeyPassThroughListed())
        SetTimer(host->window, FOREGROUND_TIMER, FOREGROUND_TIMER_MS, NULL);
    /* The session notices come from a library that not every system has. */
    host->sessions = LoadLibraryA("wtsapi32.dll");
    Host_SessionNotice(host, "WTSRegisterSessionNotification");
}

/* One of the host's boxes was answered: Yes to the question before
 * quitting ends the host, Yes to the held hot key opens the dialog, and
 * after a message of the host's own commands the command box has the
 * focus again. */
static void Host_OnBoxDone(HostWindow *host, int answer, HostBoxPurpose purpose)
{
    if (purpose == HOSTBOX_QUIT) {
        host->quitAsked = 0;
        if (answer == IDYES)
            HostWindow_End(host);
    } else if (purpose == HOSTBOX_HOTKEY) {
        if (answer == IDYES && !host->ended) {
            Host_OnShowRequest(host);
            ChooseHotKey(host->window);
            Host_AfterDialog(host);
        }
    } else if (!host->ended && IsWindowVisible(host->window)) {
        SetForegroundWindow(host->window);
        SetFocus(host->command);
    }
}

static void Host_OnPaint(HostWindow *host)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(host->window, &paint);
    char directory[MAX_PATH];
    DWORD length = GetCurrentDirectoryA(sizeof directory, directory);
    // Zero means failure; a value of at least the buffer size is the size needed, with no usable
    // path in the buffer.
    if (length == 0 || length >= sizeof directory)
        lstrcpynA(directory, "No current directory", sizeof directory);
    HGDIOBJ old = SelectObject(dc, host->font);
    SetBkMode(dc, TRANSPARENT);
    const HostLayout &l = host->layout;
    // One gap below the buttons: with lineDepth 24 and gap 16 they end at 80 and the text starts
    // at 96.
    TextOutA(dc, l.gap, 3 * l.gap + 2 * l.lineDepth, directory, lstrlenA(directory));
    // The old font goes back before EndPaint, so that the host's font is not left selected in a
    // device context when it is deleted.
    SelectObject(dc, old);
    EndPaint(host->window, &paint);
}

// Writes the outer window's screen position under the keys that HostWindow_Create reads at the
// next start.
static void Host_WritePlace(HostWindow *host)
{
    RECT r;
    GetWindowRect(host->window, &r);
    Settings_WriteInt("Korvex", "Left", r.left);
    Settings_WriteInt("Korvex", "Top", r.top);
}

static void Host_OnSize(HostWindow *host, UINT state, int cx, int cy)
{
    // Minimized and maximized sizes are passed over, so the settings keep the last normal size.
    if (state != SIZE_RESTORED)
        return;
    Host_WritePlace(host);
    Settings_WriteInt("Korvex", "Width", cx);
    Settings_WriteInt("Korvex", "Depth", cy);
    Host_LayOut(host, cx);
    InvalidateRect(host->window, NULL, TRUE);
}

/* Only the width can change: the height is held at the fixed client
 * height. */
static void Host_OnGetMinMaxInfo(HostWindow *host, MINMAXINFO *info)
{
    // Track sizes are those of the outer window, so the caption and both frame edges are added to
    // the client height. Equal minimum and maximum heights fix it; the maximum width keeps the
    // system's default.
    int depth = host->layout.clientDepth + GetSystemMetrics(SM_CYCAPTION)
                + 2 * GetSystemMetrics(SM_CYFRAME);
    info->ptMinTrackSize.x = host->layout.minWidth + 2 * GetSystemMetrics(SM_CXFRAME);
    info->ptMinTrackSize.y = depth;
    info->ptMaxTrackSize.y = depth;
}

void HostWindow_End(HostWindow *host)
{
    if (host->ended)
        return;
    host->ended = 1;
    ShowWindow(host->window, SW_HIDE);
    std::string stuck = EndCommands();
    if (host->hookInstalled)
        HotKeyDeactivate();
    host->hookInstalled = 0;
    KillTimer(host->window, FOREGROUND_TIMER);
    if (host->sessions != NULL) {
        Host_SessionNotice(host, "WTSUnRegisterSessionNotification");
        FreeLibrary(host->sessions);
        host->sessions = NULL;
    }
    if (!stuck.empty()) {
        /* The end goes on whether or not the user reads it: the process
         * ends what is left when the loop ends. */
        HostMessage("These commands did not stop and are ended with Korvex: %s", stuck.c_str());
        Running_WaitBoxes(END_NOTE_MS);
    }
    FreeLibraries();
    DestroyWindow(host->window);
}

static void Host_OnDestroy(HostWindow *host)
{
    // A stock font belongs to the system and is not the host's to delete.
    if (host->font != NULL && host->font != (HFONT)GetStockObject(SYSTEM_FONT))
        DeleteObject(host->font);
    host->font = NULL;
    PostQuitMessage(0);
}

static LRESULT CALLBACK Host_WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) {
        HostWindow *created = (HostWindow *)((CREATESTRUCTA *)lParam)->lpCreateParams;
        created->window = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, (LONG_PTR)created);
    }
    HostWindow *host = Host_Of(window);
    if (host == NULL)
        return DefWindowProcA(window, msg, wParam, lParam);

    switch (msg) {
    case WM_COMMAND:
        Host_OnCommand(host, LOWORD(wParam));
        return 0;
    case WM_SYSCOMMAND:
        if (Host_OnSysCommand(host, wParam))
            return 0;
        break;
    case WM_USER:
    case WM_HOTKEY:
        Host_OnHotKey(host, msg);
        return 0;
    case WM_POWERBROADCAST:
        if (wParam == PBT_APMRESUMEAUTOMATIC || wParam == PBT_APMRESUMESUSPEND)
            Host_Rearm(host);
        return TRUE;
    case WM_WTSSESSION_CHANGE:
        if (wParam == WTS_SESSION_UNLOCK || wParam == WTS_CONSOLE_CONNECT)
            Host_Rearm(host);
        return 0;
    case WM_KORV_FAULT:
        ReportFault(lParam);
        return 0;
    case WM_TIMER:
        if (wParam == RUNNING_TIMER && !Running_Tick())
            KillTimer(window, RUNNING_TIMER);
        else if (wParam == FOREGROUND_TIMER && GetForegroundWindow() != host->front) {
            host->front = GetForegroundWindow();
            FollowForeground(host->front);
        }
        return 0;
    case WM_HOST_BOX_DONE:
        Host_OnBoxDone(host, (int)wParam, (HostBoxPurpose)lParam);
        return 0;
    case WM_SETFOCUS:
        SetFocus(host->command);
        return 0;
    case WM_PAINT:
        Host_OnPaint(host);
        return 0;
    case WM_MOVE:
        if (!IsIconic(window))
            Host_WritePlace(host);
        return 0;
    case WM_SIZE:
        Host_OnSize(host, (UINT)wParam, LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_GETMINMAXINFO:
        Host_OnGetMinMaxInfo(host, (MINMAXINFO *)lParam);
        return 0;
    case WM_CLOSE:
        HostWindow_End(host);
        return 0;
    case WM_ENDSESSION:
        if (wParam)
            HostWindow_End(host);
        return 0;
    case WM_DESTROY:
        Host_OnDestroy(host);
        return 0;
    }
    return DefWindowProcA(window, msg, wParam, lParam);
}

int HostWindow_Register(HINSTANCE module)
{
    WNDCLASSA wc;
    memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = Host_WindowProc;
    wc.hInstance = module;
    wc.hIcon = LoadIconA(module, "KorvexIcon");
    wc.hCursor = LoadCursorA(NULL, (LPCSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = KORV_HOST_CLASS;
    return RegisterClassA(&wc) != 0;
}

static HostMetrics Host_Metrics(void)
{
    HostMetrics m;
    m.frameX = GetSystemMetrics(SM_CXFRAME);
    m.frameY = GetSystemMetrics(SM_CYFRAME);
    m.caption = GetSystemMetrics(SM_CYCAPTION);
    m.screenX = GetSystemMetrics(SM_CXSCREEN);
    m.screenY = GetSystemMetrics(SM_CYSCREEN);
    return m;
}

static void Host_AddSystemMenu(HWND window)
{
    // FALSE returns this window's own copy of the system menu, which may be changed; TRUE would
    // reset it.
    HMENU menu = GetSystemMenu(window, FALSE);
    AppendMenuA(menu, MF_SEPARATOR, 0, NULL);
    AppendMenuA(menu, MF_STRING, IDM_SYS_HOTKEY, "Set &HotKey");
    AppendMenuA(menu, MF_STRING, IDM_SYS_FONT, "Change &Font");
    AppendMenuA(menu, MF_STRING, IDM_SYS_ABOUT, "&About Korvex");
}

static HWND Host_CreateChild(HostWindow *host, const char *className, const char *text,
                             DWORD style, int id)
{
    // Controls start with no size and get their places from Host_LayOut. The menu argument carries
    // a child window's identifier.
    return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style,
                           0, 0, 0, 0, host->window, (HMENU)(INT_PTR)id, host->module, NULL);
}

HWND HostWindow_Create(HostWindow *host)
{
    int base = HIWORD(GetDialogBaseUnits());
    int lineDepth = GetPrivateProfileIntA("Korvex", "MainEditDepth", MulDiv(base, 12, 8), KORVEX_INI);
    if (lineDepth <= 0)
        lineDepth = MulDiv(base, 12, 8);
    host->layout = Geometry_Layout(lineDepth, MulDiv(lineDepth, 2, 3));
    HostPlace place = Geometry_StartPlace(
        host->layout, Host_Metrics(),
        GetPrivateProfileIntA("Korvex", "Left", 0, KORVEX_INI),
        GetPrivateProfileIntA("Korvex", "Top", 0, KORVEX_INI),
        GetPrivateProfileIntA("Korvex", "Width", 20 * lineDepth, KORVEX_INI));

    HWND window = CreateWindowExA(0, KORV_HOST_CLASS, "Korvex",
                                  WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX,
                                  place.left, place.top, place.width, place.height,
                                  NULL, NULL, host->module, host);
    if (window == NULL)
        return NULL;
    Host_AddSystemMenu(window);

    host->command = Host_CreateChild(host, "COMBOBOX", "",
                                     CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_BORDER | WS_VSCROLL,
                                     IDC_MAIN_COMMAND);
    CommandBox_Attach(host);
    host->ok = Host_CreateChild(host, "BUTTON", "OK", BS_DEFPUSHBUTTON, IDM_MAIN_OK);
    host->cancel = Host_CreateChild(host, "BUTTON", "Cancel", BS_PUSHBUTTON, IDM_MAIN_CANCEL);
    RECT client;
    GetClientRect(window, &client);
    Host_LayOut(host, client.right);
    ApplyHostFont(host);
    return window;
}
