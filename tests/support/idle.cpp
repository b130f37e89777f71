/* Does nothing until the Wine server is stopped: while it lives, the test
 * prefix's server and desktop stay up and test programs start quickly.
 * Its hidden window makes Wine start the desktop process once for the
 * whole run instead of once per test program. */
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    CreateWindowA("STATIC", "korvidle", WS_POPUP, 0, 0, 1, 1, NULL, NULL, NULL, NULL);
    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) > 0)
        DispatchMessageA(&msg);
    return 0;
}
