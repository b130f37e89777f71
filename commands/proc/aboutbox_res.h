/* Resource ids of the about boxes of the process and network libraries. */
#ifndef ABOUTBOX_RES_H
#define ABOUTBOX_RES_H

/* About and info dialogs ("AboutBox32", "InfoBox").  OK is the system's 1;
 * the about box's "&Info" button is the system's IDCANCEL (2), so that Esc
 * there opens the info box as well. */
#define IDC_ABOUT_ICON      301
#define IDC_ABOUT_TITLE     302
#define IDC_ABOUT_ICON2     303
#define IDC_ABOUT_LINE      304
#define IDC_INFO_TEXT       310

#endif
