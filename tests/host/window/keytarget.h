/* A window of the test program that takes the keyboard focus and counts
 * the key-downs that reach it: another program's window, as the host sees
 * it. */
#ifndef KEYTARGET_H
#define KEYTARGET_H

#include <string>
#include "hostrun.h"

struct KeyTarget {
    HWND window = NULL;
    static inline int spaceDowns, f12Downs;

    static LRESULT CALLBACK Proc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) {
            if (wParam == VK_SPACE)
                spaceDowns++;
            if (wParam == VK_F12)
                f12Downs++;
        }
        return DefWindowProcA(w, msg, wParam, lParam);
    }

    KeyTarget()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(NULL);
        wc.lpszClassName = "HostKeyTarget";
        wc.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
        RegisterClassA(&wc);
        window = CreateWindowA("HostKeyTarget", "Key target", WS_POPUP | WS_VISIBLE,
                               700, 600, 300, 200, NULL, NULL, wc.hInstance, NULL);
        spaceDowns = f12Downs = 0;
    }
    ~KeyTarget() { DestroyWindow(window); }

    /* Gives the window the focus, in Wine and in X (without a window
     * manager X sends the keys to the window under the pointer). */
    bool Focus()
    {
        SetForegroundWindow(window);
        SetFocus(window);
        return RunXdotool("mousemove 850 700 click 1")
               && korvtest::WaitUntil([&] { return GetForegroundWindow() == window; });
    }
    /* Presses the keys with X and waits until they are through this queue. */
    bool Press(const char *keys)
    {
        return RunXdotool(std::string("key ") + keys);
    }
};

/* Waits a little while for the host window to show; false when it stays hidden. */
inline bool ShowsWithin(HostRun &host, DWORD timeout)
{
    return korvtest::WaitUntil([&] { return host.Visible(); }, timeout);
}

#endif
