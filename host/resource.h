/* Resource ids of the host program. */
#ifndef HOST_RESOURCE_H
#define HOST_RESOURCE_H

/* Named resources: icon "KorvexIcon", accelerators "KorvexAccel", dialogs
 * "HotKeyBox", "AboutBox32" and "InfoBox". */

/* Main window controls (fixed values: OK 1, Cancel 2, the command box 200). */
#define IDC_MAIN_COMMAND      200

/* Commands of the main window (fixed: Enter gives 1, Esc gives 2). */
#define IDM_MAIN_OK           1
#define IDM_MAIN_CANCEL       2

/* System menu entries. */
#define IDM_SYS_FONT          101
#define IDM_SYS_ABOUT         102
#define IDM_SYS_HOTKEY        1024

/* About dialog. */
#define IDC_ABOUT_INFO        300
#define IDC_ABOUT_ICON        301
#define IDC_ABOUT_TEXT        302
#define IDC_INFO_TEXT         303

/* Hot-key dialog. */
#define IDC_HOTKEY_LIST       310
#define IDC_HOTKEY_CONTROL    311
#define IDC_HOTKEY_SHIFT      312
#define IDC_HOTKEY_ALT        313
#define IDC_HOTKEY_LABEL      314
#define IDC_HOTKEY_GROUP      315

/* Key-name strings 0 to 77: the hot-key list in its order. */
#define IDS_KEYNAME_FIRST     0
#define KEYNAME_COUNT         78

#endif
