/*
 * What the grep library's command shares with its messages.  The library
 * follows the kit's conventions (operand preparation, the walk) in a voice
 * of its own: the system's message box under "Korvex grep".
 */
#ifndef GREPINT_H
#define GREPINT_H

#include "kit.h"
#include "grepregex.h"

#define GREP_USAGE "grep [-d -h -i -s] <text> <file name>\r\n - search for text in a file."

/* Where the thread that searches shows its messages: a window of the
 * command's thread, which shows each one when its own windows are up and
 * it serves them (the search waits for it meanwhile).  Made and destroyed
 * on the command's thread. */
struct GrepRelay {
    HWND window = NULL;
    HANDLE ready = NULL;            /* set once the command knows whether its windows are up */
    volatile bool windowsUp = false;
    GrepRelay() {}
    ~GrepRelay();
    GrepRelay(const GrepRelay &) = delete;
    GrepRelay &operator=(const GrepRelay &) = delete;
    /* False when the window or its event cannot be had. */
    bool Open();
    /* On the command's thread: its windows are up (shown) or will not be
     * (the messages from the search are then left out). */
    void Ready(bool shown);
    /* On the searching thread: its messages go through this relay. */
    void Use();
};

/* Reports a matcher error: "Regular expression error: %s". */
void RegexError(const char *message);

#endif
