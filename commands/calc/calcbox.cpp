/*
 * The calculator window "CalcBox" and the commands Calculator, Calc and Hp
 * that open it.  Each window belongs to the command thread that runs it as
 * a modal dialog, and owns its CalcWindow (the engine's state and the
 * dialog's controls) until it has closed; several may be open at once.
 */
#include <stdio.h>
#include "calcbox.h"
#include "calcengine.h"
#include "korvcalc_res.h"
#include "korvcmd.h"
#include "korvnames.h"
#include "korvutil.h"

#define CALC_SECTION "KorvCalculator"

struct CalcWindow {
    CalcState state;
    HWND window;
    HWND entry;
    HWND stackList;
    HWND memoryList;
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

static BOOL CalcBox_OnInitDialog(HWND dialog, CalcWindow *calc)
{
    SetWindowLongPtrA(dialog, DWLP_USER, (LONG_PTR)calc);
    SetForegroundWindow(dialog);
    CalcBox_RestorePosition(dialog);
    calc->window = dialog;
    calc->entry = GetDlgItem(dialog, IDC_CALC_ENTRY);
    calc->stackList = GetDlgItem(dialog, IDC_CALC_STACK);
    calc->memoryList = GetDlgItem(dialog, IDC_CALC_MEMORY);
    SendMessageA(calc->entry, EM_LIMITTEXT, CALC_LINE_SIZE - 1, 0);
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
    SetWindowTextA(calc->entry, shown);
    SendMessageA(calc->entry, EM_SETSEL, 0, 0x7fff);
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
    CalcWindow *calc = (CalcWindow *)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof *calc);
    if (calc == NULL) {
        Calc_Tell("There is not enough memory for a calculator.");
    } else {
        CalcInit(&calc->state, &calcView, calc);
        if (DialogBoxParamA(calcInstance, "CalcBox", NULL, CalcBoxProc, (LPARAM)calc) == -1)
            Calc_Tell("The calculator window cannot be opened.");
        HeapFree(GetProcessHeap(), 0, calc);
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
