/*
 * Names that several modules must spell alike: the window classes that one
 * module registers and others look for, and the settings file with its
 * main section.
 */
#ifndef KORVNAMES_H
#define KORVNAMES_H

#define KORV_HOST_CLASS "KorvexMainClass"       /* the host's window (host/) */
#define KORV_DISPLAYBOX_CLASS "DisplayBoxWClass" /* a display box (util/) */
#define KORV_MSGBOX_CLASS "QelMsgBoxWClass"      /* a message box (util/) */

/* The settings file, read and written with the profile functions (so it
 * lives in the Windows directory), and its section of the host's and the
 * commands' own keys. */
#define KORVEX_INI "korvex.ini"
#define KORVEX_SECTION "Korvex"

#endif
