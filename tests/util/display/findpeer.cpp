/* A second process for the display box tests: one display box titled
 * "Peer", run until it is closed.  Its text is a line to search, or with
 * the argument "ctl3d", whether the 3-D control library was loaded.  With
 * "lines WIDTH PACE" it adds numbered lines of WIDTH characters one call
 * each, as a command does while it works (see Peer_AddLines). */
#include <stdlib.h>
#include <string.h>
#include <windows.h>
#include "korvutil.h"
#include "displaylines.h"

/* Adds lines one by one, PACE milliseconds apart, serving the box and a
 * cancel box between them, until the box refuses one, the user cancels or
 * the box has been closed; then, when the box is still open, enables it
 * and waits in it.  The exit code is the number of lines the box took. */
static int Peer_AddLines(size_t width, DWORD pace)
{
    HWND box = DisplayBoxModeless(NULL, "Peer", NULL, 1, NULL);
    if (box == NULL)
        return 0;
    int flag = CANCEL_RUNNING;
    HWND cancel = UtilsCancelBox(box, "Peer lines", "Adding lines", &flag);
    int added = 0;
    while (flag == CANCEL_RUNNING && DisplayBoxAddText(box, BlockLine(added, width).c_str())) {
        added++;
        if (pace)
            Sleep(pace);
        UtilsYield(cancel);
    }
    if (IsWindow(box)) {
        DisplayBoxModelessEnable(box);
        UtilsCancelBoxDestroy(cancel);
        DisplayBoxWait(box);
    }
    return added;
}

int main(int argc, char **argv)
{
    if (argc == 4 && strcmp(argv[1], "lines") == 0)
        return Peer_AddLines((size_t)atoi(argv[2]), (DWORD)atoi(argv[3]));
    const char *text = "peer abc\r\n";
    if (argc == 2 && strcmp(argv[1], "ctl3d") == 0)
        text = GetModuleHandleA("ctl3d32.dll") ? "ctl3d32 loaded\r\n" : "ctl3d32 not loaded\r\n";
    HWND box = DisplayBoxModeless(NULL, "Peer", text, 1, NULL);
    if (box == NULL)
        return 1;
    DisplayBoxModelessEnable(box);
    return DisplayBoxWait(box) == 1 ? 0 : 1;
}
