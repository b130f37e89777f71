/*
 * A command library for the host's tests with exports that must never
 * run as commands: a constant table, a variable and an export forwarded
 * to another module, each named like a command.
 */
#include "korvcmd.h"

/* Bytes that would fault at once if a thread were started at them. */
extern "C" { extern const unsigned char Table[]; extern int Counter; }
const unsigned char Table[16] = { 0xFF, 0xFF, 0xFF, 0xFF };
int Counter = 7;
