/*
 * What the commands of the basic library share besides the kit: the
 * instance and the clock seam of the date and time commands.
 */
#ifndef APIINT_H
#define APIINT_H

#include "kit.h"

extern HINSTANCE apiInstance;

/* The clock that the date and time commands read and set: a test seam,
 * exported by ordinal only (korvapi.def). */
typedef void (WINAPI *ApiClockGet)(LPSYSTEMTIME time);
typedef BOOL (WINAPI *ApiClockSet)(const SYSTEMTIME *time);
extern "C" void WINAPI ApiClockSeam(ApiClockGet get, ApiClockSet set);

#endif
