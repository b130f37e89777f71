/*
 * Save of a display box: the whole text, exactly as the control holds it
 * (lines end in CR LF, no terminator), to a file the user names in the
 * system's Save dialog.
 */
#include <string.h>
#include "korvfmt.h"
#include "korvlazy.h"
#include "displaybox_int.h"
#include "utilsint.h"

/* Per process: the last file saved, offered again by the next Save. */
static char savePath[256];

/* Writes every character of the text to the file at path.  The text goes
 * to a new file beside it, which takes the place of a file already there
 * only once it is complete: a Save that fails (a full disk) leaves the old
 * file as it was, and the message says why. */
static void Save_Write(const char *path, const char *text, DWORD length)
{
    bool replacing = GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
    UtilsNewFile *file = UtilsNewFileCreate(path, UTILS_NEWFILE_DIRECT_WHEN_NEW);
    if (file == NULL) {
        UtilsMessage("Cannot create the file \"%s\".", path);
        return;
    }
    memcpy(savePath, path, sizeof savePath);
    savePath[sizeof savePath - 1] = '\0';
    if (UtilsNewFileWrite(file, text, length)) {
        if (UtilsNewFileCommit(file, NULL, 0, 0))
            return;
    } else {
        DWORD error = GetLastError();
        UtilsNewFileDiscard(file, NULL);
        SetLastError(error);
    }
    char reason[KORV_MESSAGE_SIZE];
    UtilsSystemText(GetLastError(), reason, sizeof reason);
    UtilsMessage("Cannot write the file \"%s\".\r\n%s%s", path, reason,
                 replacing ? "\r\nThe file is as it was before." : "");
}

void DisplayBox_Save(HWND box)
{
    DisplayBoxData *data = DisplayBox_Data(box);
    if (!DisplayBox_HasText(box, data->text))
        return;
    DWORD length;
    char *text = DisplayBox_CopyText(data->text, &length);
    if (text == NULL)
        return;

    char path[sizeof savePath];
    memcpy(path, savePath, sizeof path);
    OPENFILENAMEA request;
    memset(&request, 0, sizeof request);
    request.lStructSize = sizeof request;
    request.hwndOwner = box;
    request.lpstrFilter = "All files (*.*)\0*.*\0";
    request.nFilterIndex = 1;
    request.lpstrFile = path;
    request.nMaxFile = sizeof path;
    request.Flags = OFN_OVERWRITEPROMPT;
    auto getSaveFileName = KORV_COMDLG(GetSaveFileNameA);
    if (getSaveFileName && getSaveFileName(&request))
        Save_Write(path, text, length);
    HeapFree(GetProcessHeap(), 0, text);
}
