/*
 * What the process and network libraries share: their commands look at one
 * switch only, in the first argument, and "-a" opens the library's about
 * box (about.h); their messages show the system's text of an error number.
 */
#ifndef KIT_ONESWITCH_H
#define KIT_ONESWITCH_H

#include "voice.h"

/* The commands' answers to their one switch. */
struct OneSwitch {
    const char *name;       /* the command as "Command %s: Unknown flag %c." names it */
    const char *usage;      /* shown for -? */
    HINSTANCE library;      /* whose "AboutBox32" -a opens */
    bool aboutOwnedByFocus; /* the about box's owner: the focus window, or none */
};

/* Reads the first argument with UtilsGetFlag.  The index of the first
 * operand when it is no switch; 0 when the command is to end with *exit:
 * 0 after the usage text or the about box, 1 after an unknown letter. */
int OneSwitch_Read(const OneSwitch &command, CommandRecord *r, DWORD *exit);

/* The system's text of an error number (it normally ends in CR LF), or
 * "System error <number>." when the system has none. */
struct ErrorCodeText {
    char text[256];
    explicit ErrorCodeText(DWORD code);
};

#endif
