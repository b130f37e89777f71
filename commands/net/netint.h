/*
 * Inside the network connection library: its message and question
 * routines, and the seam through which the tests stand in for the WNet
 * calls.  The library follows the kit's conventions (kit.h) with its own
 * caption; its one switch and about box are the kit's, as in the process
 * library.
 */
#ifndef NETINT_H
#define NETINT_H

#include "kit.h"
#include <winnetwk.h>

extern HINSTANCE netInstance;

/* The question box: Yes and No with the exclamation icon; IDYES or IDNO. */
int Net_AskYesNo(const char *format, ...) __attribute__((format(printf, 1, 2)));

/* WNetAddConnection2A, WNetCancelConnectionA and WNetGetConnectionA, or
 * what a test puts in their place.  Each returns its error code. */
typedef DWORD (WINAPI *NetAddConnection)(NETRESOURCEA *resource, LPCSTR password, LPCSTR user, DWORD flags);
typedef DWORD (WINAPI *NetCancelConnection)(LPCSTR device, BOOL force);
typedef DWORD (WINAPI *NetGetConnection)(LPCSTR device, LPSTR remote, LPDWORD length);
extern "C" void WINAPI NetWNetSeam(NetAddConnection add, NetCancelConnection cancel, NetGetConnection get);

#endif
