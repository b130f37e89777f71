/*
 * The system-wide hot-key hook.
 *
 * The system maps this library into every process whose threads retrieve
 * messages while the hook is installed, and HotKeyHookProc runs there.  It
 * cannot see the host's variables, so the four fields it needs live in a
 * section shared by every process that loads the library.
 */
#include "korvhook.h"

/* One record, so that the four fields keep their order in the section. */
struct HookShared {
    HHOOK hook;
    HWND target;
    WORD virtualKey;
    WORD modifiers;
};

static HookShared shared __attribute__((section(".shared"), shared)) = {
    0, 0, VK_SPACE, HOTKEY_MOD_CONTROL | HOTKEY_MOD_ALT
};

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
 * host window and the key message itself into WM_NULL.  A host that was
 * killed leaves its hook behind under Wine; once its window is gone the key
 * is no longer taken. */
extern "C" LRESULT CALLBACK HotKeyHookProc(int code, WPARAM removal, LPARAM message)
{
    if (code >= 0) {
        MSG *msg = (MSG *)message;
        if ((msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN)
            && LOWORD(msg->wParam) == shared.virtualKey
            && HotKey_CurrentModifiers() == shared.modifiers && IsWindow(shared.target)) {
            PostMessageA(shared.target, WM_USER, 0, 0);
            msg->message = WM_NULL;
        }
    }
    return CallNextHookEx(shared.hook, code, removal, message);
}

/* Installs the hook for every thread of the desktop; returns its handle, or
 * 0 when the system refused. */
extern "C" HHOOK WINAPI HotKeyActivate(HWND window)
{
    HOOKPROC proc = (HOOKPROC)(void *)GetProcAddress(hookInstance, "HotKeyHookProc");
    if (proc == NULL)
        return 0;
    /* The target first: the hook may run in another process before
     * SetWindowsHookExA returns, and a post to window 0 would land in the
     * queue of whichever thread saw the key. */
    shared.target = window;
    shared.hook = SetWindowsHookExA(WH_GETMESSAGE, proc, hookInstance, 0);
    return shared.hook;
}

/* Removes the hook; non-zero when the system removed it. */
extern "C" BOOL WINAPI HotKeyDeactivate(void)
{
    BOOL removed = UnhookWindowsHookEx(shared.hook);
    if (removed)
        shared.hook = 0;
    return removed;
}

extern "C" int WINAPI HotKeySetKey(WORD key, int control, int shift, int alt)
{
    shared.virtualKey = key;
    shared.modifiers = (WORD)((control ? HOTKEY_MOD_CONTROL : 0) | (shift ? HOTKEY_MOD_SHIFT : 0)
                              | (alt ? HOTKEY_MOD_ALT : 0));
    return 1;
}
