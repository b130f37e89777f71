/*
 * The grep library's voice.  Unlike the basic library's, its messages go to
 * the system's message box directly, owned by the window that has the focus
 * on the command's thread (usually none), and the kit's command messages
 * name grep as it is written.
 *
 * The search runs on a thread of its own; its messages are shown on the
 * command's thread through a relay window there, so that each comes up
 * and holds the search as when the command's thread searched itself.
 */
#include <stdarg.h>
#include "grepint.h"

#define RELAY_SHOW (WM_APP + 0x47)

struct RelayMessage {
    const char *caption;
    UINT style;
    const char *text;
};

/* The relay of the calling thread, when it is a search's own. */
static thread_local GrepRelay *threadRelay;

static LRESULT CALLBACK Relay_Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == RELAY_SHOW) {
        const RelayMessage *message = (const RelayMessage *)lParam;
        return MessageBoxA(GetFocus(), message->text, message->caption, message->style);
    }
    return CallWindowProcA((WNDPROC)GetWindowLongPtrA(window, GWLP_USERDATA), window, msg, wParam, lParam);
}

bool GrepRelay::Open()
{
    /* A message-only window of a system class, with this procedure in
     * front of the class's: no class of the library's own outlives it. */
    window = CreateWindowExA(0, "STATIC", NULL, 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL);
    ready = CreateEventA(NULL, TRUE, FALSE, NULL);
    if (window == NULL || ready == NULL)
        return false;
    SetWindowLongPtrA(window, GWLP_USERDATA, GetWindowLongPtrA(window, GWLP_WNDPROC));
    SetWindowLongPtrA(window, GWLP_WNDPROC, (LONG_PTR)Relay_Proc);
    return true;
}

void GrepRelay::Ready(bool shown)
{
    windowsUp = shown;
    SetEvent(ready);
}

GrepRelay::~GrepRelay()
{
    if (window)
        DestroyWindow(window);
    if (ready)
        CloseHandle(ready);
}

void GrepRelay::Use()
{
    threadRelay = this;
}

static int Grep_Message(const char *caption, UINT style, const char *format, va_list args)
{
    char text[KORV_MESSAGE_SIZE];
    KorvFormatV(text, sizeof text, format, args);
    GrepRelay *relay = threadRelay;
    if (relay == NULL)
        return MessageBoxA(GetFocus(), text, caption, style);
    WaitForSingleObject(relay->ready, INFINITE);
    if (!relay->windowsUp)
        return IDOK;
    RelayMessage message = { caption, style, text };
    return (int)SendMessageA(relay->window, RELAY_SHOW, 0, (LPARAM)&message);
}

const KitVoice kitVoice = {
    "Korvex grep", Grep_Message,
    false,      /* "Command grep: ..." */
    "Too few arguments:\r\n" GREP_USAGE,
    NULL,
};

void RegexError(const char *message)
{
    ShowMessage("Regular expression error: %s", message);
}
