/*
 * The walk shared by Copy and Move: target names through wild cards, trees,
 * the verify-level questions and the block copy.  Each command gives its
 * texts and whether sources are removed once copied.
 */
#ifndef TRANSFER_H
#define TRANSFER_H

#include "apiint.h"

struct TransferTexts {
    const char *title;          /* "Copy": captions, and the name in the messages */
    const char *usage;
    const char *verifyKey, *quietKey;
    const char *heading;        /* "...from:\r\n%s\r\nto:\r\n%s\r\n\r\n" */
    const char *none, *summary; /* "No files ...", "%i files ....\r\n" */
    const char *dirOverFile;    /* a directory source onto an existing file */
    const char *noBuffer;
    const char *status;         /* "...ing\r\n%s\r\nto\r\n%s" */
    const char *toItself;
    const char *dirIsFile, *dirFailed;
    const char *logged;         /* "... %s to %s\r\n" */
    const char *intoItself;     /* a tree onto a place inside itself */
};

/* The whole command: switches (-e and "CopyError" for copy alone),
 * operands, walk and report.  move: sources are deleted once copied and
 * source directories removed once emptied. */
DWORD Transfer_Command(LPVOID record, const TransferTexts &texts, bool move);

#endif
