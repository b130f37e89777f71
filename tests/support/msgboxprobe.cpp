/*
 * Reads an open message box: its caption and buttons from the window, its
 * text and icon from the box record behind it (which may live in another
 * process, so it is read with ReadProcessMemory).
 */
#include <string.h>
#include "korvtest.h"
#include "msgbox.h"

namespace korvtest {

HWND WaitForMsgBox(DWORD threadId, DWORD timeout)
{
    return WaitForWindow(MSGBOX_CLASS, nullptr, threadId, timeout);
}

static std::string MsgBox_IconName(HICON icon)
{
    static const struct { LPCSTR id; const char *name; } icons[] = {
        { (LPCSTR)IDI_EXCLAMATION, "warning" },
        { (LPCSTR)IDI_HAND, "error" },
        { (LPCSTR)IDI_ASTERISK, "information" },
        { (LPCSTR)IDI_QUESTION, "question" },
    };
    if (icon == NULL)
        return "";
    for (const auto &i : icons)
        if (LoadIconA(NULL, i.id) == icon)
            return i.name;
    return "other";
}

MsgBoxInfo ReadMsgBox(HWND box)
{
    MsgBoxInfo info;
    info.caption = WindowText(box);
    info.buttons = ButtonLabels(box);
    GetWindowRect(box, &info.window);

    DWORD pid = 0;
    GetWindowThreadProcessId(box, &pid);
    HANDLE process = OpenProcess(PROCESS_VM_READ, FALSE, pid);
    MsgBoxRecord record;
    LONG_PTR address = GetWindowLongPtrA(box, 0);
    if (process && address
        && ReadProcessMemory(process, (LPCVOID)address, &record, sizeof record, NULL)) {
        info.textRect = record.textRect;
        info.icon = MsgBox_IconName(record.icon);
        /* Small steps, so that no read runs past the end of the heap block's page. */
        char chunk[64];
        const char *from = record.text;
        SIZE_T got = 0;
        while (info.text.size() < 4096
               && ReadProcessMemory(process, from, chunk, sizeof chunk, &got) && got > 0) {
            size_t n = strnlen(chunk, got);
            info.text.append(chunk, n);
            if (n < got)
                break;
            from += got;
        }
    }
    if (process)
        CloseHandle(process);
    return info;
}

}  // namespace korvtest
