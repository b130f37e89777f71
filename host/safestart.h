/*
 * Safe start: the libraries that faulted are remembered in "korvex.flt"
 * beside the history, and one that faulted while loading, or whose
 * commands faulted FAULTS_HELD_BACK times, is held back at the next start
 * until "load" brings it back.  Host window thread only.
 */
#ifndef SAFESTART_H
#define SAFESTART_H

#include "faultfile.h"

/* Reads the file; a damaged or missing file holds no marks. */
void SafeStart_Read(void);

/* The library's mark (empty when it has none). */
FaultMark SafeStart_Mark(const char *library);

/* Marks the library as loading before the load, and takes the mark back
 * when the load is over: a host that ends inside the load leaves it. */
void SafeStart_Loading(const char *library, int loading);

/* Counts a fault of the library's commands; returns the count. */
long long SafeStart_Faulted(const char *library);

/* Forgets the library's mark: it loads at every start again. */
void SafeStart_Clear(const char *library);

#endif
