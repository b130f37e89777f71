/*
 * A library's voice: how the kit's messages look when that library shows
 * them.  Every library that links the kit defines kitVoice once (in its
 * messages.cpp); the message routines below speak through it.
 */
#ifndef KIT_VOICE_H
#define KIT_VOICE_H

#include <stdarg.h>
#include <windows.h>
#include "korvcmd.h"
#include "korvutil.h"
#include "korvfmt.h"
#include "korvnames.h"

struct KitVoice {
    /* The caption of every message box. */
    const char *caption;
    /* Formats and shows one message box of the style, returning its
     * answer; KorvMessageV unless the library shows its boxes otherwise. */
    int (*message)(const char *caption, UINT style, const char *format, va_list args);
    /* Whether "Command %s: ..." names the command word upper-cased (else
     * as the command gave it). */
    bool upperCaseWord;
    /* The whole "too few arguments" message, or NULL for
     * "Command %s: Too few arguments were given.". */
    const char *tooFewArgs;
    /* Writes the text of a system error number into text (size bytes,
     * terminated); NULL for the system's own text or "<unknown error>". */
    void (*errorText)(DWORD error, char *text, size_t size);
};

extern const KitVoice kitVoice;

/* The message routines: OK with the exclamation icon; OK and Cancel (IDOK
 * or IDCANCEL), Yes and No (IDYES or IDNO) with the question icon. */
void ShowMessage(const char *format, ...) __attribute__((format(printf, 1, 2)));
/* The same box with the information icon, for what a command reports
 * rather than warns of (the date, the memory figures). */
void ShowInformation(const char *format, ...) __attribute__((format(printf, 1, 2)));
int AskOkCancel(const char *format, ...) __attribute__((format(printf, 1, 2)));
int AskYesNo(const char *format, ...) __attribute__((format(printf, 1, 2)));

#endif
