/* The peer of the host's footprint: the least Win32 program that stays
 * resident, one hidden window and a message loop.  With a library name as
 * its argument it loads that library first, to show what the library
 * alone costs. */
#include <windows.h>

static LRESULT CALLBACK Hidden_Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcA(window, msg, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int)
{
    if (commandLine[0] != '\0')
        LoadLibraryA(commandLine);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Hidden_Proc;
    wc.hInstance = instance;
    wc.lpszClassName = commandLine[0] != '\0' ? "BenchHiddenWithLibrary" : "BenchHiddenClass";
    RegisterClassA(&wc);
    CreateWindowA(wc.lpszClassName, "hidden", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, NULL, NULL,
                  instance, NULL);
    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) > 0)
        DispatchMessageA(&msg);
    return 0;
}
