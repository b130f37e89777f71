/*
 * Path operands: bounded, absolute, never cut into another path; target
 * names through wild cards; the small checks every file command makes.
 */
#ifndef KIT_OPERANDS_H
#define KIT_OPERANDS_H

#include "reports.h"
#include "pathtext.h"

/* Copies the operand, strips one trailing backslash and makes it a full
 * path ("." and ".." resolved, a leading "\\?\" dropped).  0 after a
 * message when the result would not fit a path field. */
int Api_PreparePath(const char *command, const char *operand, char *out);
/* The operand at index (the command's operand number "number"), prepared;
 * 0 after a message when it is missing, empty or too long. */
int Api_Operand(const OwnedRecord &command, int index, char *out, int number = 1);
/* 1 unless the path names a device; 0 after a message then. */
int Api_CheckNotDevice(const char *command, const char *path);
/* The target of one entry found by the source pattern: the target itself
 * when it has no wild cards, else completed through them.  0 after a
 * message (the patterns do not match, or the result is too long). */
int Api_TargetName(const char *command, const char *sourcePattern, const char *source,
                   const char *targetPattern, char *out);
/* True when inner is the folder outer or lies anywhere inside it, however
 * either is spelt (8.3 names, another drive letter or Z:\ for the same
 * place): folders are compared by identity, the volume serial number and
 * file index of the deepest part of inner that exists and of each folder
 * above it.  False when outer does not exist. */
bool Api_InsideTree(const char *inner, const char *outer);
/* True when nothing is left at the path: a delete or move that the system
 * reported done is counted only then.  Else false with the last error
 * ERROR_ACCESS_DENIED. */
bool Api_Gone(const char *path);
/* The two-line description of an entry (UtilsFileInfo) and a third line
 * naming its folder ("in C:\DATA"), so that a question says which file it
 * is about; out holds API_DESCRIPTION_SIZE characters. */
#define API_DESCRIPTION_SIZE (UTILS_FILEINFO_SIZE + API_PATH_SIZE + 8)
void Api_Describe(const char *path, char *out);
/* Appends "\*.*" (0 after a message when too long). */
int Api_AddAllFiles(const char *command, char *path);
int Api_IsDirectory(const char *path);
/* The path of an entry found by the pattern: its directory, a backslash and
 * the name; 0 when too long (Api_EntryPath after a message). */
int Api_JoinEntry(const char *pattern, const char *name, char *out);
int Api_EntryPath(const char *command, const char *pattern, const char *name, char *out);
/* PathChildPattern, 0 after a message when too long. */
int Api_ChildPattern(const char *command, const char *pattern, const char *subdirectory, char *out);

#endif
