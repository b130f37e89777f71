/*
 * The command record and the command entry contract.
 *
 * The host fills one CommandRecord per entered line and hands it to a
 * command thread, which owns it from then on and frees it with HeapFree on
 * the process heap.  The layout is shared by separately built modules:
 * never reorder or resize a field.
 */
#ifndef KORVCMD_H
#define KORVCMD_H

#include <stdint.h>

#define KORV_MAX_ARGS 31        /* arguments a record may hold, command word included */
#define KORV_ARGV_SLOTS 32
#define KORV_LINE_SIZE 513      /* expanded line: 512 characters and the terminator */
#define KORV_TYPED_MAX 511      /* characters the command box hands to the parser */

#ifdef __cplusplus
extern "C" {
#endif

typedef struct CommandRecord {
    int32_t argc;
    char *argv[KORV_ARGV_SLOTS];
    char line[KORV_LINE_SIZE];
    char tail[KORV_LINE_SIZE];
} CommandRecord;

#ifdef __cplusplus
}
#endif

#ifdef _WIN32
#include <windows.h>
/* A command export: a thread start routine taking the record. */
typedef DWORD (WINAPI *CommandProc)(LPVOID record);
#define KORV_COMMAND(name) extern "C" DWORD WINAPI name(LPVOID record)
#endif

#endif
