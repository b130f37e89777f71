/*
 * The host's own files in the Windows directory, beside the settings:
 * read whole, and replaced whole.  Host window thread only.
 */
#ifndef HOSTFILE_H
#define HOSTFILE_H

#include <stddef.h>
#include <string>

/* The path of the file of that name in the Windows directory (the bare
 * name when the directory cannot be found out). */
std::string HostFile_Path(const char *name);

/* The whole file, at most limit + 1 bytes; false when it cannot be read
 * (a missing file reads as empty). */
bool HostFile_Read(const std::string &path, size_t limit, std::string *data);

/* Writes beside the file and then puts it in the file's place, so that a
 * failed write never leaves half a file. */
bool HostFile_Replace(const std::string &path, const std::string &text);

#endif
