/*
 * The command box's history kept in "korvex.his" beside the settings file,
 * so that it survives a restart.  Host window thread only.
 */
#ifndef HISTORY_H
#define HISTORY_H

#include <string>
#include "mainwnd.h"

/* Fills the command box's list from the file, the newest line in the box
 * as after a command.  A damaged or over-long file is left unread, with
 * one message. */
void History_Load(HostWindow *host);

/* Writes the command box's list to the file, passwords masked. */
void History_Save(HostWindow *host);

/* The line as the history keeps it, passwords masked. */
std::string History_Masked(const char *line);

/* 1 when the line would send the history's mask as a password: a line
 * brought back from the file, whose password was never kept. */
int History_SendsMask(const char *line);

#endif
