#include <windows.h>
#include <string>
#include <vector>
#include "korvcmd.h"
#include "cmdline.h"
#include "histfile.h"
#include "parse.h"
#include "history.h"

#define HISTORY_FILE "korvex.his"

/* The file's path in the Windows directory, where the settings are. */
static std::string History_Path(void)
{
    char directory[MAX_PATH];
    UINT length = GetWindowsDirectoryA(directory, sizeof directory);
    if (length == 0 || length >= sizeof directory)
        return HISTORY_FILE;
    std::string path = directory;
    if (path.back() != '\\')
        path += '\\';
    return path + HISTORY_FILE;
}

/* The whole file, at most one byte more than a history can be; false when
 * it cannot be read (a missing file is an empty history). */
static bool History_Read(const std::string &path, std::string *data)
{
    data->clear();
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND;
    data->resize(HISTORY_FILE_MAX + 1);
    DWORD got = 0;
    BOOL read = ReadFile(file, &(*data)[0], (DWORD)data->size(), &got, NULL);
    CloseHandle(file);
    data->resize(got);
    return read != 0;
}

void History_Load(HostWindow *host)
{
    std::string path = History_Path(), data;
    std::vector<std::string> lines;
    if (!History_Read(path, &data) || !History_Parse(data.data(), data.size(), &lines)) {
        HostMessage("The command history in %s is damaged and has not been read.", path.c_str());
        return;
    }
    for (const std::string &line : lines)
        SendMessageA(host->command, CB_ADDSTRING, 0, (LPARAM)line.c_str());
    /* As after the last command: it stands in the box, selected, and the
     * arrow keys go through the older ones. */
    if (!lines.empty()) {
        SendMessageA(host->command, CB_SETCURSEL, 0, 0);
        SendMessageA(host->command, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    }
}

/* What the line's command word expands to, as the parser reads it. */
static std::string History_Expansion(const char *line)
{
    char word[KORV_LINE_SIZE], expansion[KORV_LINE_SIZE];
    if (Cmdline_CommandWord(line, word, sizeof word) == NULL)
        return "";
    GetPrivateProfileStringA("Abbreviations", word, word, expansion, KORV_TYPED_MAX + 1, KORVEX_INI);
    return expansion;
}

/* Writes beside the file and then puts it in the file's place, so that a
 * failed write never leaves half a history. */
static bool History_Write(const std::string &path, const std::string &text)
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

void History_Save(HostWindow *host)
{
    /* An ending host's box may already be gone, and with it the lines. */
    if (host->ended)
        return;
    std::vector<std::string> lines;
    LRESULT count = SendMessageA(host->command, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count && i < HISTORY_LIMIT; i++) {
        LRESULT length = SendMessageA(host->command, CB_GETLBTEXTLEN, i, 0);
        if (length <= 0 || length > KORV_TYPED_MAX)
            continue;
        char line[KORV_TYPED_MAX + 1];
        SendMessageA(host->command, CB_GETLBTEXT, i, (LPARAM)line);
        lines.push_back(History_Masked(line));
    }
    std::string path = History_Path();
    if (!History_Write(path, History_Format(lines)) && !host->historyUnsaved) {
        /* Told once: every later command would fail the same way. */
        host->historyUnsaved = 1;
        HostMessage("The command history cannot be saved in %s.", path.c_str());
    }
}

int History_SendsMask(const char *line)
{
    return History_HoldsMask(line, History_Expansion(line).c_str());
}

std::string History_Masked(const char *line)
{
    return History_Mask(line, History_Expansion(line).c_str());
}
