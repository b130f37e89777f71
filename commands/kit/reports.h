/*
 * The numbered command messages, the switch loop's answers, the settings
 * of section "Korvex", the text of the last system error, the host window
 * and the record of a running command.
 */
#ifndef KIT_REPORTS_H
#define KIT_REPORTS_H

#include "voice.h"

/* Command messages: "Command %s: ..." with the command word as CommandName
 * gives it; each returns its number. */
int ReportUnknownFlag(const char *command, char letter);                        /* 1000 */
int ReportTooFewArgs(const char *command);                                      /* 1002 */
int ReportFileNotFound(const char *command, const char *path);                  /* 1003 */
int ReportCannotCreate(const char *command, const char *path);                  /* 1003 */
int ReportWildCardMismatch(const char *command, const char *source, const char *target); /* 1005 */
int ReportWFlag(const char *command, const char *digits);                       /* 1006 */
int ReportNotQualified(const char *command, const char *path);                  /* 1007 */
int ReportIsDirectory(const char *command, const char *path);                   /* 1008 */
/* A path that would be longer than a path field holds; it is never cut. */
int ReportPathTooLong(const char *command, const char *path);                   /* 1009 */
/* A target that names a device (NUL, CON, ...): data written there is lost. */
int ReportDeviceName(const char *command, const char *path);                    /* 1010 */

/* The command word as the messages show it: at most 31 characters, upper
 * case when the library's voice says so. */
struct CommandName {
    char text[32];
    explicit CommandName(const char *command);
};

/* The text of the calling thread's last system error, in the library's
 * voice. */
struct SystemErrorText {
    char text[1024];
    SystemErrorText();
};

HWND FindHostWindow(void);

/* The record of a running command, released on every way out. */
struct OwnedRecord {
    CommandRecord *r;
    explicit OwnedRecord(LPVOID record) : r((CommandRecord *)record) {}
    ~OwnedRecord() { HeapFree(GetProcessHeap(), 0, r); }
    OwnedRecord(const OwnedRecord &) = delete;
    OwnedRecord &operator=(const OwnedRecord &) = delete;
    const char *word() const { return r->argv[0]; }
};

/* Switch loop answers: the usage text (exit 0), an unknown letter (exit 1). */
DWORD Api_Usage(const char *usage);
DWORD Api_UnknownFlag(const OwnedRecord &record, char letter);

/* The switch loop of a command that knows only -?: the index of the first
 * operand, or 0 when the command is to end with *exit. */
int Api_NoSwitches(const OwnedRecord &command, const char *usage, DWORD *exit);

/* A setting of section "Korvex". */
int Api_Setting(const char *key, int fallback);
/* A ...Verify setting, held within 0 to highest. */
int Api_VerifySetting(const char *key, int fallback, int highest);

/* The -w value: 1 with *level set when it is one digit from 0 to highest,
 * else 0 after the -W message. */
int Api_VerifyLevel(const char *command, const char *value, int highest, int *level);

#endif
