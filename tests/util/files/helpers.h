/* What the tests of this folder share. */
#ifndef FILES_HELPERS_H
#define FILES_HELPERS_H

#include <functional>
#include <string>
#include "korvtest.h"

/* Runs the call on a thread of its own and reads the message box it shows
 * (empty caption and text when none appears), answering it with Enter.
 * *result gets the call's result. */
korvtest::MsgBoxInfo MessageOf(const std::function<int()> &call, int *result);

/* Runs the call on a thread of its own; true when it ended within the
 * time-out without showing anything that held it up. */
bool EndsSilently(const std::function<int()> &call, int *result);

/* A file of the given size and attributes whose three times are set to
 * the given stamps. */
bool MakeFile(const std::string &path, const std::string &content, DWORD attributes,
              const FILETIME &created, const FILETIME &accessed, const FILETIME &written);

FILETIME Stamp(int year, int month, int day, int hour, int minute, int second);

#endif
