/*
 * Headless use: when a program without a person in front of it (the
 * command runner) has set a box observer, the library's boxes ask it
 * instead of showing themselves and waiting.
 */
#ifndef HEADLESS_H
#define HEADLESS_H

#include "korvutil.h"

/* True when an observer is set: boxes are then not shown. */
bool Headless_Active(void);
/* Hands a box's text to the observer; its answer, or 0 when none is set. */
int Headless_Ask(int kind, const char *caption, const char *text, UINT style);

#endif
