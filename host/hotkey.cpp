/*
 * The hot-key choice.  The key table is built once from the key-name
 * strings of the program and lives as long as the process; the current
 * choice is the host's, and the hook keeps its own copy in its shared
 * section.  Host window thread only.
 *
 * The key comes two ways: the hook sees it in the thread that receives
 * it, and the system hot key of the host window sees it when no thread
 * does (no window has the keyboard focus).  While a program of the
 * "PassThrough" list is in front both stand down, and its window gets the
 * key untouched.
 */
#include <windows.h>
#include <string.h>
#include <string>
#include "korvfmt.h"
#include "korvhook.h"
#include "libnames.h"
#include "hostbox.h"
#include "keyname.h"
#include "parse.h"
#include "resource.h"
#include "settings.h"
#include "hotkey.h"

#define HOTKEY_SYSTEM_ID 1          /* the id of the host window's system hot key */
#define PASS_THROUGH_SIZE 512       /* the settings value: 511 characters */

struct KeyEntry {
    char keyName[KEYNAME_SIZE];
    WORD keyCode;
};

struct HotKeyChoice {
    WORD hotKey;
    int withControl, withShift, withAlt;
};

/* Module-wide on purpose: the table is made once for the process, and the
 * choice is the one the hook was last given. */
static struct {
    KeyEntry *keyTable;
    HotKeyChoice current;
    HINSTANCE module;
    HWND window;                /* the window the system hot key is registered with */
    int standingDown;           /* a program of the pass-through list is in front */
} hotKeys;

static UINT HotKey_Modifiers(const HotKeyChoice &choice)
{
    return (choice.withControl ? MOD_CONTROL : 0) | (choice.withShift ? MOD_SHIFT : 0)
           | (choice.withAlt ? MOD_ALT : 0);
}

/* Registers the choice as the window's system hot key, in place of the one
 * it had.  Returns 0 when another program holds the combination. */
static int HotKey_Register(HWND window, const HotKeyChoice &choice)
{
    UnregisterHotKey(window, HOTKEY_SYSTEM_ID);
    if (RegisterHotKey(window, HOTKEY_SYSTEM_ID, HotKey_Modifiers(choice), choice.hotKey))
        return 1;
    return GetLastError() != ERROR_HOTKEY_ALREADY_REGISTERED;
}

/* Hands the choice to the hook and to the system, unless a program of the
 * pass-through list is in front.  0 when another program holds it. */
static int HotKey_Apply(const HotKeyChoice &choice)
{
    if (hotKeys.standingDown)
        return 1;
    HotKeySetKey(choice.hotKey, choice.withControl, choice.withShift, choice.withAlt);
    return hotKeys.window == NULL || HotKey_Register(hotKeys.window, choice);
}

int LoadHotKeyTable(HINSTANCE module)
{
    if (hotKeys.keyTable != NULL)
        return 1;
    hotKeys.keyTable = (KeyEntry *)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY,
                                             KEYNAME_COUNT * sizeof *hotKeys.keyTable);
    if (hotKeys.keyTable == NULL) {
        HostMessage("There is insufficient free memory to allocate a buffer neede by Korvex");
        return 0;
    }
    hotKeys.module = module;
    for (int id = 0; id < KEYNAME_COUNT; id++) {
        char text[256] = "";
        LoadStringA(module, IDS_KEYNAME_FIRST + id, text, sizeof text);
        KeyEntry *entry = &hotKeys.keyTable[id];
        KeyName_Parse(text, entry->keyName, sizeof entry->keyName, &entry->keyCode);
    }

    hotKeys.current.hotKey = (WORD)GetPrivateProfileIntA("Korvex", "HotKey", VK_SPACE, KORVEX_INI);
    hotKeys.current.withControl = GetPrivateProfileIntA("Korvex", "Control", 1, KORVEX_INI) != 0;
    hotKeys.current.withShift = GetPrivateProfileIntA("Korvex", "Shift", 0, KORVEX_INI) != 0;
    hotKeys.current.withAlt = GetPrivateProfileIntA("Korvex", "Alt", 1, KORVEX_INI) != 0;
    HotKeySetKey(hotKeys.current.hotKey, hotKeys.current.withControl, hotKeys.current.withShift,
                 hotKeys.current.withAlt);
    return 1;
}

static void HotKeyBox_OnInitDialog(HWND dialog, const HotKeyChoice &choice)
{
    HWND list = GetDlgItem(dialog, IDC_HOTKEY_LIST);
    int selection = -1;
    for (int i = 0; i < KEYNAME_COUNT; i++) {
        SendMessageA(list, CB_ADDSTRING, 0, (LPARAM)hotKeys.keyTable[i].keyName);
        if (selection < 0 && hotKeys.keyTable[i].keyCode == choice.hotKey)
            selection = i;
    }
    SendMessageA(list, CB_SETCURSEL, (WPARAM)selection, 0);
    CheckDlgButton(dialog, IDC_HOTKEY_CONTROL, choice.withControl ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_HOTKEY_SHIFT, choice.withShift ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_HOTKEY_ALT, choice.withAlt ? BST_CHECKED : BST_UNCHECKED);
}

/* OK takes the selected key and the ticks; without a selection it does
 * nothing and the dialog stays open. */
static void HotKeyBox_OnOk(HWND dialog, HotKeyChoice *choice)
{
    LRESULT selection = SendDlgItemMessageA(dialog, IDC_HOTKEY_LIST, CB_GETCURSEL, 0, 0);
    if (selection < 0 || selection >= KEYNAME_COUNT)
        return;
    choice->hotKey = hotKeys.keyTable[selection].keyCode;
    choice->withControl = IsDlgButtonChecked(dialog, IDC_HOTKEY_CONTROL) == BST_CHECKED;
    choice->withShift = IsDlgButtonChecked(dialog, IDC_HOTKEY_SHIFT) == BST_CHECKED;
    choice->withAlt = IsDlgButtonChecked(dialog, IDC_HOTKEY_ALT) == BST_CHECKED;
    EndDialog(dialog, 1);
}

static INT_PTR CALLBACK HotKeyBox_Proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        HotKeyBox_OnInitDialog(dialog, *(HotKeyChoice *)lParam);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK)
            HotKeyBox_OnOk(dialog, (HotKeyChoice *)GetWindowLongPtrA(dialog, DWLP_USER));
        else if (LOWORD(wParam) == IDCANCEL)
            EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

/* The combination as the user reads it: "Ctrl+Alt+Space". */
static std::string HotKey_Name(const HotKeyChoice &choice)
{
    std::string name;
    if (choice.withControl)
        name += "Ctrl+";
    if (choice.withShift)
        name += "Shift+";
    if (choice.withAlt)
        name += "Alt+";
    for (int i = 0; i < KEYNAME_COUNT; i++) {
        if (hotKeys.keyTable[i].keyCode != choice.hotKey)
            continue;
        std::string key = hotKeys.keyTable[i].keyName;
        key.erase(key.find_last_not_of(' ') + 1);
        return name + key;
    }
    char code[16];
    _snprintf(code, sizeof code, "key %u", choice.hotKey);
    code[sizeof code - 1] = '\0';
    return name + code;
}

void CheckHotKey(HWND window)
{
    hotKeys.window = window;
    if (HotKey_Apply(hotKeys.current))
        return;
    char text[KORV_MESSAGE_SIZE];
    _snprintf(text, sizeof text, "Another program holds the hot key %s, so it may not bring Korvex "
              "up.  Choose another hot key now?", HotKey_Name(hotKeys.current).c_str());
    text[sizeof text - 1] = '\0';
    HostBox_Show(HOSTBOX_HOTKEY, MB_YESNO | MB_ICONEXCLAMATION, text);
}

void ChooseHotKey(HWND owner)
{
    HotKeyChoice choice = hotKeys.current;
    if (DialogBoxParamA(hotKeys.module, "HotKeyBox", owner, HotKeyBox_Proc, (LPARAM)&choice) != 1)
        return;
    hotKeys.current = choice;
    Settings_WriteInt("Korvex", "HotKey", hotKeys.current.hotKey);
    Settings_WriteInt("Korvex", "Control", hotKeys.current.withControl);
    Settings_WriteInt("Korvex", "Shift", hotKeys.current.withShift);
    Settings_WriteInt("Korvex", "Alt", hotKeys.current.withAlt);
    CheckHotKey(owner);
}

/* The program file name of the window's process, without its folder;
 * empty when it cannot be found out. */
static std::string HotKey_ProgramOf(HWND window)
{
    DWORD id = 0;
    if (window == NULL || GetWindowThreadProcessId(window, &id) == 0)
        return "";
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (process == NULL)
        return "";
    char path[MAX_PATH];
    DWORD length = sizeof path;
    BOOL found = QueryFullProcessImageNameA(process, 0, path, &length);
    CloseHandle(process);
    if (!found || length == 0 || length >= sizeof path)
        return "";
    const char *leaf = strrchr(path, '\\');
    return leaf != NULL ? leaf + 1 : path;
}

static void HotKey_PassThroughList(char *list, DWORD size)
{
    GetPrivateProfileStringA("Korvex", "PassThrough", "", list, size, KORVEX_INI);
}

int HotKeyPassThroughListed(void)
{
    char list[PASS_THROUGH_SIZE];
    HotKey_PassThroughList(list, sizeof list);
    return list[0] != '\0';
}

int HotKeyPassesThrough(HWND front)
{
    char list[PASS_THROUGH_SIZE], name[LIBRARY_NAME_SIZE];
    HotKey_PassThroughList(list, sizeof list);
    if (list[0] == '\0')
        return 0;
    std::string program = HotKey_ProgramOf(front);
    if (program.empty())
        return 0;
    int fits;
    for (const char *next = Extensions_Next(list, name, sizeof name, &fits); next != NULL;
         next = Extensions_Next(next, name, sizeof name, &fits))
        if (fits && lstrcmpiA(name, program.c_str()) == 0)
            return 1;
    return 0;
}

void FollowForeground(HWND front)
{
    int standDown = HotKeyPassesThrough(front);
    if (standDown == hotKeys.standingDown)
        return;
    hotKeys.standingDown = standDown;
    if (standDown) {
        HotKeySetKey(0, 0, 0, 0);
        if (hotKeys.window != NULL)
            UnregisterHotKey(hotKeys.window, HOTKEY_SYSTEM_ID);
    } else {
        HotKey_Apply(hotKeys.current);
    }
}

void RearmHotKey(HWND window)
{
    hotKeys.standingDown = 0;
    FollowForeground(GetForegroundWindow());
    if (!hotKeys.standingDown)
        CheckHotKey(window);
}
