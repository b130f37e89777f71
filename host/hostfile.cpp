#include <windows.h>
#include <string>
#include "hostfile.h"

std::string HostFile_Path(const char *name)
{
    char directory[MAX_PATH];
    UINT length = GetWindowsDirectoryA(directory, sizeof directory);
    if (length == 0 || length >= sizeof directory)
        return name;
    std::string path = directory;
    if (path.back() != '\\')
        path += '\\';
    return path + name;
}

/* One byte more than the limit is read, so that an over-long file shows. */
bool HostFile_Read(const std::string &path, size_t limit, std::string *data)
{
    data->clear();
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND;
    data->resize(limit + 1);
    DWORD got = 0;
    BOOL read = ReadFile(file, &(*data)[0], (DWORD)data->size(), &got, NULL);
    CloseHandle(file);
    data->resize(got);
    return read != 0;
}

/* Writes beside the file and then puts it in the file's place, so that a
 * failed write never leaves half a history. */
bool HostFile_Replace(const std::string &path, const std::string &text)
{
    std::string fresh = path + ".new";
    HANDLE file = CreateFileA(fresh.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD put = 0;
    bool written = WriteFile(file, text.data(), (DWORD)text.size(), &put, NULL) && put == text.size();
    written = CloseHandle(file) && written;
    if (written && MoveFileExA(fresh.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
        return true;
    DeleteFileA(fresh.c_str());
    return false;
}
