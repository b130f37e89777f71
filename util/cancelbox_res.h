/* Resource identifiers of the cancel and confirm boxes. */
#ifndef CANCELBOX_RES_H
#define CANCELBOX_RES_H

/* The program icon shown in both boxes. */
#define IDI_KORVEX_ICON "KorvexIcon"

/* Text control of both boxes (fixed: 399). */
#define IDC_BOX_TEXT 399
#define IDC_BOX_ICON 398

/* Buttons carry the system's command values: Cancel 2, Yes 6, No 7,
 * Yes to All 8. */
#define IDC_BOX_CANCEL 2
#define IDC_CONFIRM_YES 6
#define IDC_CONFIRM_NO 7
#define IDC_CONFIRM_YES_TO_ALL 8

#endif
