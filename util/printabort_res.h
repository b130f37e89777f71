/* Resource identifiers of the print engine's progress dialog. */
#ifndef PRINTABORT_RES_H
#define PRINTABORT_RES_H

#define IDD_PRINTABORTBOX "PrintAbortBox"

#define IDC_PRINT_JOB  300      /* the job ("Printing . . .") */
#define IDC_PRINT_PAGE 301      /* the page ("Page %i") */
#define IDC_PRINT_CANCEL 2      /* fixed: the system's Cancel command */

#endif
