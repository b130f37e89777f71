/*
 * The resident host: one instance, a hidden window, the hot key and the
 * command libraries, and the message loop.
 */
#include <windows.h>
#include "korvhook.h"
#include "korvutil.h"
#include "history.h"
#include "hostbox.h"
#include "hotkey.h"
#include "library.h"
#include "parse.h"
#include "mainwnd.h"

/* Every start-up failure has shown its message; the window (when it
 * exists) goes through the one ending path. */
static int Host_StartFailed(HostWindow *host)
{
    if (host->window != NULL)
        HostWindow_End(host);
    return 0;
}

// A display box gets each message first, then the host's accelerators; a message that either one
// takes must not be dispatched a second time.
static int Host_MessageLoop(HostWindow *host, HACCEL accelerators)
{
    MSG msg;
    // GetMessageA returns 0 for WM_QUIT and -1 for an error; the comparison ends the loop on both.
    while (GetMessageA(&msg, NULL, 0, 0) > 0) {
        if (DisplayBoxTranslateAccelerator(&msg))
            continue;
        if (TranslateAcceleratorA(host->window, accelerators, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return (int)msg.wParam;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    (void)previous;
    (void)commandLine;
    (void)show;

    HWND running = FindWindowA(KORV_HOST_CLASS, NULL);
    if (running != NULL) {
        ShowWindow(running, SW_RESTORE);
        SetForegroundWindow(running);
        return 0;
    }

    UtilsGuardProcess();
    static HostWindow host;
    host.module = instance;
    HACCEL accelerators = LoadAcceleratorsA(instance, "KorvexAccel");
    if (accelerators == NULL) {
        HostMessage("A system error has occurred: Cannot load the Korvex accelerator table.");
        return 0;
    }
    if (!HostWindow_Register(instance)) {
        HostMessage("A system error has occurred: Cannot register the Korvex window class.");
        return 0;
    }
    if (HostWindow_Create(&host) == NULL) {
        HostMessage("A system error has occurred: Cannot create the Korvex main window.");
        return 0;
    }
    History_Load(&host);
    if (HotKeyActivate(host.window) == NULL) {
        HostMessage("Cannot install the hotkey for Korvex.  The library korvlib.dll may be "
                    "missing or damaged.");
        return Host_StartFailed(&host);
    }
    host.hookInstalled = 1;
    if (!LoadHotKeyTable(instance) || !LoadLibraries())
        return Host_StartFailed(&host);

    SetProcessWorkingSetSize(GetCurrentProcess(), (SIZE_T)-1, (SIZE_T)-1);
    HostBox_Serve(host.window);
    HostWindow_Follow(&host);
    CheckHotKey(host.window);
    return Host_MessageLoop(&host, accelerators);
}
