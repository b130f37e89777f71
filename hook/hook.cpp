/*
 * The system-wide hot-key hook.
 *
 * The system maps this library into every process whose threads retrieve
 * messages while the hook is installed, and HotKeyHookProc runs there.  It
 * cannot see the host's variables, so the four fields it needs live in a
 * section shared by every process that loads the library.
 */
#include "korvhook.h"

#define SHARED __attribute__((section(".shared"), shared))

static HHOOK hook SHARED = 0;
static HWND target SHARED = 0;
static WORD virtualKey SHARED = VK_SPACE;
static WORD modifiers SHARED = HOTKEY_MOD_CONTROL | HOTKEY_MOD_ALT;

/* Per process: the module handle of this copy of the library. */
static HINSTANCE hookInstance;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    (void)reason;
    (void)reserved;
    hookInstance = instance;
    return TRUE;
}

static WORD HotKey_CurrentModifiers(void)
{
    WORD combination = 0;
    if (GetKeyState(VK_CONTROL) & 0x8000)
        combination |= HOTKEY_MOD_CONTROL;
    if (GetKeyState(VK_SHIFT) & 0x8000)
        combination |= HOTKEY_MOD_SHIFT;
    if (GetKeyState(VK_MENU) & 0x8000)
        combination |= HOTKEY_MOD_ALT;
    return combination;
}

/* WH_GETMESSAGE procedure: turns the exact combination into WM_USER for the
 * host window and the key message itself into WM_NULL. */
extern "C" LRESULT CALLBACK HotKeyHookProc(int code, WPARAM removal, LPARAM message)
{
    if (code >= 0) {
        MSG *msg = (MSG *)message;
        if ((msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN)
            && LOWORD(msg->wParam) == virtualKey
            && HotKey_CurrentModifiers() == modifiers) {
            PostMessageA(target, WM_USER, 0, 0);
            msg->message = WM_NULL;
        }
    }
    return CallNextHookEx(hook, code, removal, message);
}

/* Installs the hook for every thread of the desktop; returns its handle, or
 * 0 when the system refused. */
extern "C" HHOOK WINAPI HotKeyActivate(HWND window)
{
    HOOKPROC proc = (HOOKPROC)(void *)GetProcAddress(hookInstance, "HotKeyHookProc");
    if (proc == NULL)
        return 0;
    hook = SetWindowsHookExA(WH_GETMESSAGE, proc, hookInstance, 0);
    target = window;
    return hook;
}

extern "C" BOOL WINAPI HotKeyDeactivate(void)
{
    return UnhookWindowsHookEx(hook);
}

extern "C" int WINAPI HotKeySetKey(WORD key, int control, int shift, int alt)
{
    virtualKey = key;
    modifiers = (WORD)((control ? HOTKEY_MOD_CONTROL : 0) | (shift ? HOTKEY_MOD_SHIFT : 0)
                       | (alt ? HOTKEY_MOD_ALT : 0));
    return 1;
}
