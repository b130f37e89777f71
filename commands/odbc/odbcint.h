/*
 * What the ODBC query library's files share.  The conventions (the record's
 * ownership, the message routine's shape) are the kit's.
 */
#ifndef ODBCINT_H
#define ODBCINT_H

#include "kit.h"

extern HINSTANCE odbcInstance;

/* "Command ODBC: Unknown flag %c." */
void Odbc_UnknownFlag(char letter);

#endif
