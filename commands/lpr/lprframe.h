/*
 * The line printer daemon protocol as the LPR client frames it, without a
 * socket: job numbers and file names, the control file, the line reader
 * over any source of bytes, the bounded reply text, the job-number parse
 * and the texts of Windows Sockets errors.
 */
#ifndef LPRFRAME_H
#define LPRFRAME_H

#include <stddef.h>
#include <stdint.h>

#define LPR_SERVER_PORT 515
#define LPR_FIRST_PORT 721          /* the reserved local ports tried in turn */
#define LPR_LAST_PORT 731

#define LPR_LINE_SIZE 256           /* a reply line: at most 255 bytes and the terminator */
#define LPR_REPLY_SIZE 32768        /* the reply text, terminator included */
#define LPR_CONTROL_SIZE 1024       /* the control file */
#define LPR_COMMAND_SIZE 512        /* one command line sent to the server */
#define LPR_HOST_SIZE 31            /* the local host name in file names and the H line */
#define LPR_FILE_NAME_SIZE 64       /* "dfA", three digits and the host name */
#define LPR_NAME_LINE_MAX 131       /* characters of the path kept in the N line */

/* The command bytes of RFC 1179. */
#define LPR_RECEIVE_JOB 0x02        /* also the receive-control-file subcommand */
#define LPR_RECEIVE_DATA 0x03
#define LPR_SHORT_QUEUE 0x03
#define LPR_LONG_QUEUE 0x04
#define LPR_REMOVE_JOBS 0x05

#ifdef __cplusplus
extern "C" {
#endif

/* The job number of a submission: whole seconds since the system started,
 * modulo 1000 (0 to 999). */
unsigned LprJobNumber(uint32_t ticks);

/* "dfA%03u<host>" (kind 'd') or "cfA%03u<host>" (kind 'c'), cut to size. */
void LprJobFileName(char kind, unsigned job, const char *host, char *out, size_t size);

/* The control file: the H, P, N and l lines, each ending in LF; the path is
 * cut to its first 131 characters.  Returns its length in bytes, or 0 when
 * it does not fit in size bytes with a terminator. */
size_t LprControlFile(const char *host, const char *user, const char *path, const char *dataName,
                      char *out, size_t size);

/* A source of bytes: 1 with *byte set, 0 when the stream has ended or failed. */
typedef int (*LprByteSource)(void *context, char *byte);

/* Reads one line into line (LPR_LINE_SIZE bytes): up to LF, which is not
 * kept, or 255 bytes, the rest coming with the next call; CR is data.
 * Returns the line's length, or -1 when the stream ended before any byte. */
int LprReadLine(LprByteSource source, void *context, char *line);

/* The reply text in a caller's buffer: lines, each followed by CR LF, always
 * terminated.  When a line does not fit, a note saying that the rest is not
 * shown ends the text and the reply is full. */
typedef struct LprReply {
    char *text;
    size_t size;
    size_t length;
    int full;
} LprReply;

void LprReplyStart(LprReply *reply, char *buffer, size_t size);
/* Adds raw text (no line end added); 0 when it did not fit. */
int LprReplyAddText(LprReply *reply, const char *text);
/* Adds a line and CR LF; 0 when the reply is full. */
int LprReplyAddLine(LprReply *reply, const char *line, size_t length);
/* Reads lines from the source into the reply until the stream ends or the
 * reply is full. */
void LprReplyRead(LprReply *reply, LprByteSource source, void *context);

/* The job number as lprm takes it: spaces and tabs skipped, an optional
 * sign and decimal digits, the rest ignored; a value beyond 32 bits is held
 * at the nearest limit.  1 when at least one digit was taken. */
int LprParseJobNumber(const char *text, int32_t *job);

/* The text of a Windows Sockets error number ("<Unidentified error>" for
 * one not in the table). */
const char *LprErrorText(int error);

#ifdef __cplusplus
}
#endif

#endif
