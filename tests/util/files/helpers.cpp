#include "helpers.h"

using namespace korvtest;

MsgBoxInfo MessageOf(const std::function<int()> &call, int *result)
{
    MsgBoxInfo info;
    Thread thread = StartThread([&call, result] {
        *result = call();
        return 0;
    });
    HWND box = WaitForMsgBox(thread.id, 5000);
    if (box) {
        info = ReadMsgBox(box);
        PressKey(box, VK_RETURN);
    }
    Join(thread);
    return info;
}

bool EndsSilently(const std::function<int()> &call, int *result)
{
    Thread thread = StartThread([&call, result] {
        *result = call();
        return 0;
    });
    return Join(thread, nullptr, 5000);
}

FILETIME Stamp(int year, int month, int day, int hour, int minute, int second)
{
    SYSTEMTIME t = Clock(year, month, day, hour, minute, second);
    FILETIME f = {};
    SystemTimeToFileTime(&t, &f);
    return f;
}

bool MakeFile(const std::string &path, const std::string &content, DWORD attributes,
              const FILETIME &created, const FILETIME &accessed, const FILETIME &written)
{
    if (!WriteFileText(path, content))
        return false;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    BOOL ok = SetFileTime(file, &created, &accessed, &written);
    CloseHandle(file);
    return ok && SetFileAttributesA(path.c_str(), attributes);
}
