/*
 * The calculator window "CalcBox" and the commands Calculator, Calc and Hp
 * that open it.  Each window belongs to the command thread that runs it as
 * a modal dialog, and owns its CalcWindow (the engine's state and the
 * dialog's controls) until it has closed; several may be open at once.
 */
#include <stdio.h>
#include <string.h>
#include <new>
#include <string>
#include "calcbox.h"
#include "calcengine.h"
#include "calctape.h"
#include "korvcalc_res.h"
#include "korvcmd.h"
#include "korvnames.h"
#include "korvutil.h"

#define CALC_SECTION "KorvCalculator"

/* A tape file larger than this is not the calculator's. */
#define CALC_TAPE_FILE_MAX (256 * 1024)

struct CalcWindow {
    CalcState state;
    HWND window = NULL;
    HWND entry = NULL;
    HWND stackList = NULL;
    HWND memoryList = NULL;
    HWND tapeList = NULL;
    WNDPROC entryProc = NULL;   /* the edit control's own procedure */
    CalcTape tape;
    std::string shown;          /* what the last evaluation left in the entry field */
};

/* Every message of the library: no owner, OK and the exclamation icon. */
static void Calc_Tell(const char *text)
{
    MsgBox(NULL, text, CALC_CAPTION, MB_OK | MB_ICONEXCLAMATION);
}

/* The engine's view of the window: the two lists, the message box and
 * the end of the dialog. */
static void View_StackInsert(void *context, const char *text)
{
    SendMessageA(((CalcWindow *)context)->stackList, LB_INSERTSTRING, 0, (LPARAM)text);
}

static void View_StackDelete(void *context)
{
    SendMessageA(((CalcWindow *)context)->stackList, LB_DELETESTRING, 0, 0);
}

static void View_StackReset(void *context)
{
    SendMessageA(((CalcWindow *)context)->stackList, LB_RESETCONTENT, 0, 0);
}

static void View_MemorySet(void *context, int cell, const char *text)
{
    HWND list = ((CalcWindow *)context)->memoryList;
    SendMessageA(list, LB_DELETESTRING, cell, 0);
    SendMessageA(list, LB_INSERTSTRING, cell, (LPARAM)text);
}

static void View_Message(void *, const char *text)
{
    Calc_Tell(text);
}

static void View_Upper(void *, char *text)
{
    CharUpperA(text);
}

static void View_Close(void *context)
{
    EndDialog(((CalcWindow *)context)->window, 1);
}

static const CalcView calcView = {
    View_StackInsert, View_StackDelete, View_StackReset, View_MemorySet,
    View_Message, View_Upper, View_Close,
};

static CalcWindow *CalcBox_Window(HWND dialog)
{
    return (CalcWindow *)GetWindowLongPtrA(dialog, DWLP_USER);
}

/* The saved position counts only when both coordinates are above 0. */
static void CalcBox_RestorePosition(HWND dialog)
{
    int left = (int)GetPrivateProfileIntA(CALC_SECTION, "Left", -1, KORVEX_INI);
    int top = (int)GetPrivateProfileIntA(CALC_SECTION, "Top", -1, KORVEX_INI);
    if (left > 0 && top > 0)
        SetWindowPos(dialog, NULL, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

/* The tape file beside the settings file (in the Windows directory). */
static std::string Tape_Path()
{
    char directory[MAX_PATH] = "";
    GetWindowsDirectoryA(directory, sizeof directory);
    return std::string(directory) + "\\" CALC_TAPE_FILE;
}

static std::string Tape_ReadFile()
{
    std::string text;
    HANDLE file = CreateFileA(Tape_Path().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                              OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return text;
    DWORD size = GetFileSize(file, NULL);
    if (size != INVALID_FILE_SIZE && size <= CALC_TAPE_FILE_MAX) {
        text.resize(size);
        DWORD got = 0;
        if (!ReadFile(file, &text[0], size, &got, NULL))
            got = 0;
        text.resize(got);
    }
    CloseHandle(file);
    return text;
}

/* The new text beside the old file, in its place only when complete. */
static void Tape_WriteFile(const std::string &text)
{
    UtilsNewFile *file = UtilsNewFileCreate(Tape_Path().c_str(), UTILS_NEWFILE_DIRECT_WHEN_NEW);
    if (file == NULL)
        return;
    if (UtilsNewFileWrite(file, text.data(), (DWORD)text.size()))
        UtilsNewFileCommit(file, NULL, 0, 0);
    else
        UtilsNewFileDiscard(file, NULL);
}

static void Tape_List(CalcWindow *calc, const CalcTapeLine &line)
{
    SendMessageA(calc->tapeList, LB_ADDSTRING, 0, (LPARAM)CalcTape::Shown(line).c_str());
    while (SendMessageA(calc->tapeList, LB_GETCOUNT, 0, 0) > CALC_TAPE_LINES)
        SendMessageA(calc->tapeList, LB_DELETESTRING, 0, 0);
    SendMessageA(calc->tapeList, LB_SETTOPINDEX, SendMessageA(calc->tapeList, LB_GETCOUNT, 0, 0) - 1, 0);
}

/* A line just evaluated goes on this window's tape and into the file,
 * which is read again first: another calculator may have added to it. */
static void Tape_Add(CalcWindow *calc, const char *typed, const char *result)
{
    if (!calc->tape.Add(typed, result))
        return;
    Tape_List(calc, calc->tape.At(calc->tape.Count() - 1));
    CalcTape file;
    file.Read(Tape_ReadFile());
    file.Add(typed, result);
    Tape_WriteFile(file.Text());
}

/* The plain number of the top of the stack onto the clipboard. */
static void CalcBox_Copy(CalcWindow *calc)
{
    if (calc->state.count == 0)
        return;
    char text[CALC_NUMBER_SIZE];
    CalcPlainText(calc->state.stack[calc->state.count - 1], calc->state.base, text, sizeof text);
    if (!OpenClipboard(calc->window))
        return;
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, strlen(text) + 1);
    if (memory != NULL) {
        strcpy((char *)GlobalLock(memory), text);
        GlobalUnlock(memory);
        if (SetClipboardData(CF_TEXT, memory) == NULL)
            GlobalFree(memory);
    }
    CloseClipboard();
}

/* The entry field: Up and Down recall the tape's lines; a copy of the
 * value the last line left (Ctrl+C) gives the top of the stack in full,
 * a copy of typed text is the field's own. */
static LRESULT CALLBACK Entry_Proc(HWND entry, UINT message, WPARAM wParam, LPARAM lParam)
{
    CalcWindow *calc = (CalcWindow *)GetWindowLongPtrA(entry, GWLP_USERDATA);
    if (message == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN)) {
        std::string typed;
        if (wParam == VK_UP ? calc->tape.Older(&typed) : calc->tape.Newer(&typed)) {
            SetWindowTextA(entry, typed.c_str());
            SendMessageA(entry, EM_SETSEL, typed.size(), typed.size());
        }
        return 0;
    }
    if (message == WM_COPY && calc->state.count > 0) {
        char text[CALC_LINE_SIZE] = "";
        GetWindowTextA(entry, text, sizeof text);
        if (calc->shown == text) {
            CalcBox_Copy(calc);
            return 0;
        }
    }
    return CallWindowProcA(calc->entryProc, entry, message, wParam, lParam);
}

static BOOL CalcBox_OnInitDialog(HWND dialog, CalcWindow *calc)
{
    SetWindowLongPtrA(dialog, DWLP_USER, (LONG_PTR)calc);
    SetForegroundWindow(dialog);
    CalcBox_RestorePosition(dialog);
    calc->window = dialog;
    calc->entry = GetDlgItem(dialog, IDC_CALC_ENTRY);
    calc->stackList = GetDlgItem(dialog, IDC_CALC_STACK);
    calc->memoryList = GetDlgItem(dialog, IDC_CALC_MEMORY);
    calc->tapeList = GetDlgItem(dialog, IDC_CALC_TAPE);
    SendMessageA(calc->entry, EM_LIMITTEXT, CALC_LINE_SIZE - 1, 0);
    SetWindowLongPtrA(calc->entry, GWLP_USERDATA, (LONG_PTR)calc);
    calc->entryProc = (WNDPROC)SetWindowLongPtrA(calc->entry, GWLP_WNDPROC, (LONG_PTR)Entry_Proc);
    calc->tape.Read(Tape_ReadFile());
    for (size_t i = 0; i < calc->tape.Count(); i++)
        Tape_List(calc, calc->tape.At(i));
    for (int cell = 0; cell < CALC_MEMORY_CELLS; cell++) {
        char text[CALC_NUMBER_SIZE];
        CalcMemoryText(cell, NULL, text, sizeof text);
        SendMessageA(calc->memoryList, LB_ADDSTRING, 0, (LPARAM)text);
    }
    return TRUE;    /* the dialog manager gives the entry field the focus */
}

static void Calc_WriteSetting(const char *key, LONG value)
{
    char text[16];
    _snprintf(text, sizeof text, "%li", value);
    text[sizeof text - 1] = '\0';
    WritePrivateProfileStringA(CALC_SECTION, key, text, KORVEX_INI);
}

/* Every move is saved at once.  The move that window creation sends comes
 * before WM_INITDIALOG has read the saved position and is not saved, or
 * the template's position would always replace it. */
static void CalcBox_OnMove(HWND dialog)
{
    RECT rect;
    if (CalcBox_Window(dialog) == NULL || !GetWindowRect(dialog, &rect))
        return;
    Calc_WriteSetting("Left", rect.left);
    Calc_WriteSetting("Top", rect.top);
}

/* Enter: the line is evaluated and replaced by the top value, selected so
 * that typing replaces it. */
static void CalcBox_Evaluate(CalcWindow *calc)
{
    char line[CALC_LINE_SIZE] = "";
    GetWindowTextA(calc->entry, line, sizeof line);
    char shown[CALC_NUMBER_SIZE];
    CalcLine(&calc->state, line, shown, sizeof shown);
    calc->shown = shown;
    SetWindowTextA(calc->entry, shown);
    SendMessageA(calc->entry, EM_SETSEL, 0, 0x7fff);
    Tape_Add(calc, line, shown);
}

static BOOL CalcBox_OnCommand(HWND dialog, int id)
{
    CalcWindow *calc = CalcBox_Window(dialog);
    switch (id) {
    case IDOK:
        if (calc != NULL)
            CalcBox_Evaluate(calc);
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, 0);
        return TRUE;
    case IDC_CALC_COPY:
        if (calc != NULL) {
            CalcBox_Copy(calc);
            SetFocus(calc->entry);
        }
        return TRUE;
    }
    return FALSE;
}

static INT_PTR CALLBACK CalcBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return CalcBox_OnInitDialog(dialog, (CalcWindow *)lParam);
    case WM_MOVE:
        CalcBox_OnMove(dialog);
        return FALSE;
    case WM_COMMAND:
        return CalcBox_OnCommand(dialog, LOWORD(wParam));
    }
    return FALSE;
}

/* One calculator on the command's thread, until its window has closed.
 * The record is released unread: the calculator takes no arguments. */
KORV_COMMAND(Calculator)
{
    CalcWindow *calc = new (std::nothrow) CalcWindow;
    if (calc == NULL) {
        Calc_Tell("There is not enough memory for a calculator.");
    } else {
        CalcInit(&calc->state, &calcView, calc);
        if (DialogBoxParamA(calcInstance, "CalcBox", NULL, CalcBoxProc, (LPARAM)calc) == -1)
            Calc_Tell("The calculator window cannot be opened.");
        delete calc;
    }
    HeapFree(GetProcessHeap(), 0, record);
    return 0;
}

KORV_COMMAND(Calc)
{
    return Calculator(record);
}

KORV_COMMAND(Hp)
{
    return Calculator(record);
}
