/* A second process for the Find tests: one display box titled "Peer" with
 * a line of text, run until it is closed. */
#include "korvutil.h"

int main(void)
{
    HWND box = DisplayBoxModeless(NULL, "Peer", "peer abc\r\n", 1, NULL);
    if (box == NULL)
        return 1;
    DisplayBoxModelessEnable(box);
    return DisplayBoxWait(box) == 1 ? 0 : 1;
}
