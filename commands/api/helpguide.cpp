/*
 * The help command's guide.  No help file for the platform's viewer is
 * built with Korvex; the release puts the plain-text guide KORVEX.TXT
 * beside the libraries instead, and help shows it in a display box when
 * KORVEX.HLP is not there.
 */
#include <string.h>
#include "apiint.h"
#include "helpguide.h"

/* The guide as the display box takes it: every line ending in CR LF
 * (the file may have been written with LF alone), no NUL inside, at most
 * what a box holds.  On the process heap; NULL when it cannot be read. */
static char *Help_ReadGuide(const char *path)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return NULL;
    HANDLE heap = GetProcessHeap();
    char *raw = (char *)HeapAlloc(heap, 0, DISPLAY_TEXT_LIMIT);
    char *text = (char *)HeapAlloc(heap, 0, DISPLAY_TEXT_LIMIT + 1);
    DWORD got = 0;
    BOOL read = raw && text && ReadFile(file, raw, DISPLAY_TEXT_LIMIT, &got, NULL);
    CloseHandle(file);
    size_t length = 0;
    for (DWORD i = 0; read && i < got; i++) {
        char c = raw[i] == '\0' ? ' ' : raw[i];
        bool bareLineFeed = c == '\n' && (i == 0 || raw[i - 1] != '\r');
        if (length + (bareLineFeed ? 2 : 1) > DISPLAY_TEXT_LIMIT)
            break;
        if (bareLineFeed)
            text[length++] = '\r';
        text[length++] = c;
    }
    if (raw)
        HeapFree(heap, 0, raw);
    if (!read) {
        if (text)
            HeapFree(heap, 0, text);
        return NULL;
    }
    text[length] = '\0';
    return text;
}

int Help_ShowGuide(const char *helpFile)
{
    /* The help file's path comes from the module's, within MAX_PATH. */
    char directory[MAX_PATH + 16], path[API_PATH_SIZE];
    if (PathDirectory(helpFile, directory, sizeof directory) == 0
        || !PathJoin(path, directory, HELP_GUIDE_NAME))
        return 0;
    char *text = Help_ReadGuide(path);
    if (text == NULL)
        return 0;
    HWND box = DisplayBoxModeless(NULL, "Korvex Help", NULL, DISPLAY_BUTTON_OK, NULL);
    if (box != NULL) {
        DisplayBoxAddText(box, text);
        DisplayBoxModelessEnable(box);
    }
    HeapFree(GetProcessHeap(), 0, text);
    if (box != NULL)
        DisplayBoxWait(box);
    /* A box that could not be opened has been reported by the utility
     * library; help has still answered. */
    return 1;
}
