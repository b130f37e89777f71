/*
 * Bounded printf-style formatting for the message routines of every module.
 * The text is always terminated; a text too long for the buffer is cut.
 */
#ifndef KORVFMT_H
#define KORVFMT_H

#include <stdarg.h>
#include <stdio.h>

#define KORV_MESSAGE_SIZE 256   /* a message of at most 255 characters */

#ifndef _WIN32
#define _vsnprintf vsnprintf    /* the native build of the window-free logic */
#endif

static inline void KorvFormatV(char *buffer, size_t size, const char *format, va_list args)
{
    if (size == 0)
        return;
    int written = _vsnprintf(buffer, size, format, args);
    if (written < 0 || (size_t)written >= size)
        buffer[size - 1] = '\0';
}

static inline void KorvFormat(char *buffer, size_t size, const char *format, ...)
    __attribute__((format(printf, 3, 4)));
static inline void KorvFormat(char *buffer, size_t size, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    KorvFormatV(buffer, size, format, args);
    va_end(args);
}

#ifdef _WIN32
#include "korvutil.h"

/* The shape of every module's message routine: format into at most 255
 * characters and show it with MsgBox, owned by the window that has the
 * keyboard focus.  Returns MsgBox's result. */
static inline int KorvMessageV(const char *caption, UINT style, const char *format, va_list args)
{
    char text[KORV_MESSAGE_SIZE];
    KorvFormatV(text, sizeof text, format, args);
    return MsgBox(GetFocus(), text, caption, style);
}
#endif

#endif
