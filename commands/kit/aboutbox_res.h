/*
 * Resource ids of the about box and its information box, the same in every
 * command library (aboutbox.rc).  OK is the system's 1.  The about box's
 * "&Info" button is 300 in the basic library and the system's IDCANCEL (2)
 * in the extension libraries, so that Esc there opens the information box
 * as well; each library's .rc says which.
 */
#ifndef ABOUTBOX_RES_H
#define ABOUTBOX_RES_H

#define IDC_ABOUT_INFO      300
#define IDC_ABOUT_ICON      301
#define IDC_ABOUT_TITLE     302
#define IDC_ABOUT_ICON2     303     /* or, in its place, the second product line */
#define IDC_ABOUT_SUBTITLE  303
#define IDC_ABOUT_LINE      304
#define IDC_INFO_TEXT       310

#endif
