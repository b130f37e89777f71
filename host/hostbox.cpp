#include <windows.h>
#include <string.h>
#include "korvutil.h"
#include "running.h"
#include "hostbox.h"

#define HOSTBOX_CAPTION "Korvex"

/* Module-wide on purpose: the one host window that the boxes report to,
 * set once the window thread runs its message loop. */
static HWND hostWindow;

/* What a box thread shows.  A list's text has no fixed limit. */
struct HostBoxJob {
    HostBoxPurpose purpose;
    UINT style;
    int list;                   /* a display box with title and text */
    char title[64];
    char text[1];               /* as long as it needs */
};

void HostBox_Serve(HWND window)
{
    hostWindow = window;
}

static int HostBox_Run(const HostBoxJob *job)
{
    if (!job->list)
        return MsgBox(NULL, job->text, HOSTBOX_CAPTION, job->style);
    HWND box = DisplayBoxModeless(NULL, job->title, NULL, DISPLAY_BUTTON_OK, NULL);
    if (box == NULL)
        return 0;
    DisplayBoxAddText(box, job->text);
    DisplayBoxModelessEnable(box);
    DisplayBoxWait(box);
    return IDOK;
}

static DWORD WINAPI HostBox_Thread(LPVOID parameter)
{
    HostBoxJob *job = (HostBoxJob *)parameter;
    int answer = HostBox_Run(job);
    PostMessageA(hostWindow, WM_HOST_BOX_DONE, (WPARAM)answer, (LPARAM)job->purpose);
    HeapFree(GetProcessHeap(), 0, job);
    return 0;
}

static int HostBox_Start(HostBoxPurpose purpose, UINT style, const char *title, const char *text)
{
    size_t length = strlen(text);
    HostBoxJob *job = (HostBoxJob *)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY,
                                              sizeof *job + length);
    if (job == NULL)
        return 0;
    job->purpose = purpose;
    job->style = style;
    job->list = title != NULL;
    if (title != NULL)
        lstrcpynA(job->title, title, sizeof job->title);
    memcpy(job->text, text, length + 1);
    if (hostWindow == NULL) {
        int answer = HostBox_Run(job);
        HeapFree(GetProcessHeap(), 0, job);
        return answer;
    }
    DWORD id;
    HANDLE thread = CreateThread(NULL, 0, HostBox_Thread, job, 0, &id);
    if (thread == NULL) {
        HeapFree(GetProcessHeap(), 0, job);
        return 0;
    }
    Running_Add(thread, id, HOSTBOX_CAPTION, RUNNING_BOX, "", "");
    return 1;
}

int HostBox_Show(HostBoxPurpose purpose, UINT style, const char *text)
{
    return HostBox_Start(purpose, style, NULL, text);
}

void HostBox_List(const char *title, const char *text)
{
    HostBox_Start(HOSTBOX_NOTE, 0, title, text);
}
