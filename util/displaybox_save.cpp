/*
 * Save of a display box: the whole text, exactly as the control holds it
 * (lines end in CR LF, no terminator), to a file the user names in the
 * system's Save dialog.
 */
#include <string.h>
#include "korvlazy.h"
#include "displaybox_int.h"
#include "utilsint.h"

/* Per process: the last file saved, offered again by the next Save. */
static char savePath[256];

/* Writes every character of the text to the file at path, replacing it. */
static void Save_Write(const char *path, const char *text, DWORD length)
{
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        UtilsMessage("Cannot create the file \"%s\".", path);
        return;
    }
    memcpy(savePath, path, sizeof savePath);
    DWORD written = 0;
    BOOL wrote = WriteFile(file, text, length, &written, NULL) && written == length;
    if (!CloseHandle(file))
        wrote = FALSE;
    if (!wrote)
        UtilsMessage("Cannot write the file \"%s\".", path);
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
