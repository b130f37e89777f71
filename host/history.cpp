#include <windows.h>
#include <string>
#include <vector>
#include "korvcmd.h"
#include "cmdline.h"
#include "histfile.h"
#include "hostfile.h"
#include "parse.h"
#include "history.h"

#define HISTORY_FILE "korvex.his"

void History_Load(HostWindow *host)
{
    std::string path = HostFile_Path(HISTORY_FILE), data;
    std::vector<std::string> lines;
    if (!HostFile_Read(path, HISTORY_FILE_MAX, &data) || !History_Parse(data.data(), data.size(), &lines)) {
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
    std::string path = HostFile_Path(HISTORY_FILE);
    if (!HostFile_Replace(path, History_Format(lines)) && !host->historyUnsaved) {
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
