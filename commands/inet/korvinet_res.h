/* Resource ids of the internet fetch library. */
#ifndef KORVINET_RES_H
#define KORVINET_RES_H

/* About and info dialogs ("AboutBox32", "InfoBox"); OK is the system's 1,
 * and the about box's "&Info" button is the system's 2 (IDCANCEL), so that
 * Esc there opens the information too. */
#define IDC_ABOUT_INFO      2
#define IDC_ABOUT_ICON      301
#define IDC_ABOUT_TITLE     302
#define IDC_ABOUT_ICON2     303
#define IDC_ABOUT_LINE      304
#define IDC_INFO_TEXT       310

#endif
