/*
 * The reverse-Polish calculator's engine: a stack of 256 doubles, 16 memory
 * cells and the words that work on them.  It includes no windows.h: the
 * stack list, the memory list, the message box and the end of the dialog
 * are reached through a CalcView, so that the engine also runs natively
 * under the sanitizers and the fuzzer.
 *
 * Nothing here is shared: each calculator window owns one CalcState, and
 * several may evaluate at once on their own threads.
 */
#ifndef CALCENGINE_H
#define CALCENGINE_H

#include <stddef.h>
#include <stdint.h>

#define CALC_STACK_SIZE 256
#define CALC_MEMORY_CELLS 16
#define CALC_LINE_SIZE 256      /* a line of at most 255 characters, as the entry field holds */
#define CALC_NUMBER_SIZE 80     /* room for any number text of the engine ("-0b" and 63 digits) */
#define CALC_CAPTION "Korvex Calculator"

/* What the engine needs from its window.  Every call returns when done;
 * message() shows the text to the user and returns when the box has been
 * closed (it may run other messages of the thread meanwhile, so the
 * engine changes its state only before it calls it). */
struct CalcView {
    void (*stackInsert)(void *context, const char *text);     /* a new line 0 */
    void (*stackDelete)(void *context);                       /* removes line 0 */
    void (*stackReset)(void *context);                        /* removes every line */
    void (*memorySet)(void *context, int cell, const char *text);  /* replaces line cell */
    void (*message)(void *context, const char *text);
    void (*upper)(void *context, char *text);                 /* the system's ANSI upper-casing */
    void (*close)(void *context);                             /* ends the window (EXIT, QUIT) */
};

/* How the stack list and the entry field show a value that is a whole
 * number within 64 bits (HEX, DEC, OCT and BIN choose); every other value
 * is shown in decimal. */
enum CalcBase { CALC_DECIMAL, CALC_HEX, CALC_OCTAL, CALC_BINARY };

struct CalcState {
    int32_t count;                      /* values on the stack, 0 to 256 */
    double stack[CALC_STACK_SIZE];      /* 0 the bottom, count - 1 the top */
    double memory[CALC_MEMORY_CELLS];   /* 0 until stored */
    double logLimit;                    /* ln(DBL_MAX) */
    CalcBase base;                      /* CALC_DECIMAL until HEX, OCT or BIN */
    const CalcView *view;
    void *context;                      /* handed to every view call */
};

/* A fresh state: an empty stack, cells 0, logLimit ln(DBL_MAX). */
void CalcInit(CalcState *state, const CalcView *view, void *context);

/* Pushes the value and its line, or shows "Stack is full" and drops it. */
void CalcPush(CalcState *state, double value);
/* The top value, removed with its line; 0 after "Stack is empty". */
double CalcPop(CalcState *state);
/* True when at least n values are on the stack, else false after
 * "Not enough data on stack". */
bool CalcCheckDepth(CalcState *state, int n);
/* Formats into at most 255 characters and shows it. */
void CalcError(CalcState *state, const char *format, ...) __attribute__((format(printf, 2, 3)));

/* Recognises and executes one upper-cased token. */
void CalcToken(CalcState *state, const char *token);
/* Evaluates the line (its first 255 characters) token by token and puts
 * in out the text the entry field is to show: the top value, or empty. */
void CalcLine(CalcState *state, const char *text, char *out, size_t size);

/* Number texts: "%.10g" for the stack list and the entry field, "%g" for
 * the memory list, "%f" for the invalid-cell message, all with an
 * exponent of at least three digits (1e+020) on every platform;
 * infinities and not-a-number read "inf", "-inf" and "nan". */
enum CalcStyle { CALC_TEN_DIGITS, CALC_SHORT, CALC_FIXED };
void CalcFormatNumber(double value, CalcStyle style, char *out, size_t size);
/* A value as the stack list and the entry field show it in the base:
 * "%.10g", or for a whole number within 64 bits under HEX, OCT or BIN
 * every digit after "0x", "0o" or "0b" (a minus sign first when it is
 * negative: "-0xFF"). */
void CalcStackText(double value, CalcBase base, char *out, size_t size);
/* The value as Copy gives it: a whole number in the base as the stack
 * shows it, any other value in decimal with the fewest digits that read
 * back as the same double (0.1, 3.141592653589793). */
void CalcPlainText(double value, CalcBase base, char *out, size_t size);
/* A line of the memory list: "%i:" for a cell never stored (value null),
 * else "%i:  %g". */
void CalcMemoryText(int cell, const double *value, char *out, size_t size);

#endif
