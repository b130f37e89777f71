/* Resource ids of the display box. */
#ifndef DISPLAYBOX_RES_H
#define DISPLAYBOX_RES_H

/* Commands of a box (its buttons and the accelerators). */
#define IDM_DISPLAY_OK      1       /* the system's IDOK */
#define IDM_DISPLAY_CANCEL  2       /* the system's IDCANCEL */
#define IDM_DISPLAY_FIND    100
#define IDM_DISPLAY_SAVE    101
#define IDM_DISPLAY_PRINT   102

/* Controls of a box. */
#define IDC_DISPLAY_TEXT    200

#endif
