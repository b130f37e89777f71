/*
 * Finds, reads and drives windows for tests, including windows of other threads. The finders pass
 * a query through an enumeration callback, which stores the first match and stops; the waiting
 * functions poll a condition through WaitUntil. Control text is fetched by messages with a time
 * limit, while clicks and keys are posted and may not have been handled on return.
 */
#include <string.h>
#include "korvtest.h"

namespace korvtest {

std::string WindowText(HWND window)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
        return std::string();
    // WM_GETTEXT counts the terminating NUL in its size, hence the extra character: "OK" needs 3,
    // and got is 2. If the second message times out, got stays 0 and the text comes back empty.
    std::string text(length + 1, '\0');
    DWORD_PTR got = 0;
    SendMessageTimeoutA(window, WM_GETTEXT, length + 1, (LPARAM)&text[0], SMTO_ABORTIFHUNG, 5000, &got);
    text.resize(got);
    return text;
}

std::string ClassName(HWND window)
{
    char name[256] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

// A null string or a zero threadId leaves that property unchecked.
struct WindowQuery {
    const char *className;
    const char *caption;
    DWORD threadId;
    HWND found;
};

static bool Window_Matches(HWND window, const WindowQuery &q)
{
    if (!IsWindowVisible(window))
        return false;
    if (q.threadId && GetWindowThreadProcessId(window, NULL) != q.threadId)
        return false;
    if (q.className && lstrcmpiA(ClassName(window).c_str(), q.className) != 0)
        return false;
    if (q.caption) {
        // A caption longer than 511 characters is cut before the compare, which minds case, unlike
        // the class compare.
        char caption[512] = "";
        GetWindowTextA(window, caption, sizeof caption);
        if (strcmp(caption, q.caption) != 0)
            return false;
    }
    return true;
}

static BOOL CALLBACK Window_Enum(HWND window, LPARAM parameter)
{
    WindowQuery *q = (WindowQuery *)parameter;
    if (Window_Matches(window, *q)) {
        q->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND WaitForWindow(const char *className, const char *caption, DWORD threadId, DWORD timeout)
{
    // found stays NULL until a poll matches, so a timeout returns NULL.
    WindowQuery q = { className, caption, threadId, NULL };
    WaitUntil([&] {
        EnumWindows(Window_Enum, (LPARAM)&q);
        return q.found != NULL;
    }, timeout);
    return q.found;
}

bool WaitGone(HWND window, DWORD timeout)
{
    return WaitUntil([&] { return !IsWindow(window); }, timeout);
}

// Only ever clears the flag, so one child with an update region pending makes the whole window
// unpainted, whatever the order.
static BOOL CALLBACK Painted_Enum(HWND child, LPARAM parameter)
{
    if (GetUpdateRect(child, NULL, FALSE))
        *(bool *)parameter = false;
    return TRUE;
}

bool WaitPainted(HWND window, DWORD timeout)
{
    return WaitUntil([&] {
        DWORD_PTR ignored;
        /* A round trip through the window's thread lets it reach its queue. */
        SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &ignored);
        bool painted = !GetUpdateRect(window, NULL, FALSE);
        EnumChildWindows(window, Painted_Enum, (LPARAM)&painted);
        return painted;
    }, timeout);
}

struct ChildQuery {
    const char *className;
    const char *text;
    HWND found;
};

static BOOL CALLBACK Child_Enum(HWND child, LPARAM parameter)
{
    ChildQuery *q = (ChildQuery *)parameter;
    if (q->className && lstrcmpiA(ClassName(child).c_str(), q->className) != 0)
        return TRUE;
    if (q->text && WindowText(child) != q->text)
        return TRUE;
    q->found = child;
    return FALSE;
}

HWND FindChild(HWND parent, const char *className, const char *text)
{
    ChildQuery q = { className, text, NULL };
    // Goes down to grandchildren as well, not just direct children.
    EnumChildWindows(parent, Child_Enum, (LPARAM)&q);
    return q.found;
}

static BOOL CALLBACK Button_Enum(HWND child, LPARAM parameter)
{
    if (lstrcmpiA(ClassName(child).c_str(), "Button") == 0 && IsWindowVisible(child))
        ((std::vector<std::string> *)parameter)->push_back(WindowText(child));
    return TRUE;
}

std::vector<std::string> ButtonLabels(HWND parent)
{
    std::vector<std::string> labels;
    EnumChildWindows(parent, Button_Enum, (LPARAM)&labels);
    return labels;
}

static BOOL CALLBACK RichEdit_Enum(HWND child, LPARAM parameter)
{
    std::string name = ClassName(child);
    // Upper case lets one search find both "RichEdit20A" and "RICHEDIT50W".
    for (char &c : name)
        c = (char)toupper((unsigned char)c);
    if (name.find("RICHEDIT") != std::string::npos) {
        *(HWND *)parameter = child;
        return FALSE;
    }
    return TRUE;
}

std::string DisplayBoxText(HWND box)
{
    HWND text = NULL;
    EnumChildWindows(box, RichEdit_Enum, (LPARAM)&text);
    return text ? WindowText(text) : std::string();
}

bool PressButton(HWND parent, const char *label)
{
    // The label must match the raw text, so a mnemonic's ampersand belongs in it: "&OK", not "OK".
    HWND button = FindChild(parent, "Button", label);
    if (button == NULL)
        return false;
    /* A click as the mouse gives it, through the button thread's queue.
     * (Wine's BM_CLICK sent from another thread does not reach BN_CLICKED.) */
    PostMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    PostMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    return true;
}

HWND FocusOf(HWND window)
{
    GUITHREADINFO info;
    memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, NULL), &info))
        return NULL;
    return info.hwndFocus;
}

void PressKey(HWND window, UINT vk)
{
    HWND focus = FocusOf(window);
    if (focus == NULL)
        focus = window;
    // The scan code goes into bits 16 to 23 above a repeat count of 1; the key-up adds bits 30 and
    // 31, "was down" and "released". Scan code 0x1C gives 0x001C0001, then 0xC01C0001.
    UINT scan = MapVirtualKeyA(vk, 0);
    PostMessageA(focus, WM_KEYDOWN, vk, 1 | (scan << 16));
    PostMessageA(focus, WM_KEYUP, vk, 1 | (scan << 16) | (3u << 30));
}

void TypeText(HWND control, const char *text)
{
    // Sending waits for each character to be handled, which keeps them in order. The unsigned cast
    // stops a byte such as 0xE9 from being sign-extended.
    for (const char *p = text; *p; p++)
        SendMessageA(control, WM_CHAR, (WPARAM)(unsigned char)*p, 1);
}

}  // namespace korvtest
