/* Commands for the display box tests, written the way a command library's
 * are: each opens a box on its own command thread and runs it. */
#include <stdlib.h>
#include "korvcmd.h"
#include "korvutil.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID)
{
    return TRUE;
}

/* The whole file at path on the process heap, terminated; null when it
 * cannot be read. */
static char *ReadWhole(const char *path)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return NULL;
    DWORD size = GetFileSize(file, NULL), got = 0;
    char *text = (char *)HeapAlloc(GetProcessHeap(), 0, size + 1);
    if (text && ReadFile(file, text, size, &got, NULL) && got == size) {
        text[size] = '\0';
    } else if (text) {
        HeapFree(GetProcessHeap(), 0, text);
        text = NULL;
    }
    CloseHandle(file);
    return text;
}

/* dshow <buttons> <enable> <title> <file>: a modeless box with the file's
 * text, its buttons enabled when enable is 1, run until it closes.  The
 * exit code is the result variable, or 9 when something failed. */
KORV_COMMAND(Dshow)
{
    CommandRecord *r = (CommandRecord *)record;
    DWORD exitCode = 9;
    char *text = r->argc == 5 ? ReadWhole(r->argv[4]) : NULL;
    int result = -1;
    HWND box = text ? DisplayBoxModeless(NULL, r->argv[3], NULL, (UINT)atoi(r->argv[1]), &result) : NULL;
    if (box && result == 0 && DisplayBoxAddText(box, text)) {
        if (atoi(r->argv[2]) == 1)
            DisplayBoxModelessEnable(box);
        if (DisplayBoxWait(box) == 1 && !IsWindow(box))
            exitCode = (DWORD)result;
    }
    if (text)
        HeapFree(GetProcessHeap(), 0, text);
    HeapFree(GetProcessHeap(), 0, r);
    return exitCode;
}

/* dmodal <buttons> <title> <file>: a modal box with the file's text, owned
 * by a window of the thread that must stay disabled while the box is open.
 * The exit code is DisplayBoxModal's result, or 9 when something failed. */
KORV_COMMAND(Dmodal)
{
    CommandRecord *r = (CommandRecord *)record;
    DWORD exitCode = 9;
    char *text = r->argc == 4 ? ReadWhole(r->argv[3]) : NULL;
    HWND owner = CreateWindowExA(0, "STATIC", "Modal owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 0, 0, 200, 100, NULL, NULL, NULL, NULL);
    if (text && owner) {
        int result = -1;
        int returned = DisplayBoxModal(owner, r->argv[2], text, (UINT)atoi(r->argv[1]), &result);
        if (returned == result && IsWindowEnabled(owner))
            exitCode = (DWORD)returned;
    }
    if (owner)
        DestroyWindow(owner);
    if (text)
        HeapFree(GetProcessHeap(), 0, text);
    HeapFree(GetProcessHeap(), 0, r);
    return exitCode;
}
