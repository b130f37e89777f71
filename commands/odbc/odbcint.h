/*
 * What the ODBC query library's files share.  The conventions (the record's
 * ownership, the message routine's shape) are the basic library's.
 */
#ifndef ODBCINT_H
#define ODBCINT_H

#include "apiint.h"

extern HINSTANCE odbcInstance;

/* "Command ODBC: Unknown flag %c." */
void Odbc_UnknownFlag(char letter);

#endif
