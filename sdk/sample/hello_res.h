/* Resource ids of the sample library. */
#ifndef HELLO_RES_H
#define HELLO_RES_H

#define IDC_ABOUT_TITLE 101
#define IDC_ABOUT_LINE  102

#endif
