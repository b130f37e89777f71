/* Resource ids of the basic library. */
#ifndef KORVAPI_RES_H
#define KORVAPI_RES_H

/* About and info dialogs ("AboutBox32", "InfoBox"); OK is the system's 1. */
#define IDC_ABOUT_INFO      300
#define IDC_ABOUT_ICON      301
#define IDC_ABOUT_TITLE     302
#define IDC_ABOUT_ICON2     303
#define IDC_ABOUT_LINE      304
#define IDC_INFO_TEXT       310

#endif
