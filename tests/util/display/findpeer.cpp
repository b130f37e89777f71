/* A second process for the display box tests: one display box titled
 * "Peer", run until it is closed.  Its text is a line to search, or with
 * the argument "ctl3d", whether the 3-D control library was loaded. */
#include <string.h>
#include "korvutil.h"

int main(int argc, char **argv)
{
    const char *text = "peer abc\r\n";
    if (argc == 2 && strcmp(argv[1], "ctl3d") == 0)
        text = GetModuleHandleA("ctl3d32.dll") ? "ctl3d32 loaded\r\n" : "ctl3d32 not loaded\r\n";
    HWND box = DisplayBoxModeless(NULL, "Peer", text, 1, NULL);
    if (box == NULL)
        return 1;
    DisplayBoxModelessEnable(box);
    return DisplayBoxWait(box) == 1 ? 0 : 1;
}
