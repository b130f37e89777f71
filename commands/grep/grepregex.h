/*
 * The grep library's regular expressions: a two-pass compiler into a
 * program of nodes and a backtracking interpreter that runs it against a
 * NUL-terminated text.  Window-free; all working state belongs to one call,
 * so that several threads can compile and match at once.
 *
 * Syntax: ^ $ . [ ] ( ) | ? + * and \ escapes; at most nine groups.
 */
#ifndef GREPREGEX_H
#define GREPREGEX_H

#include <stddef.h>

#define REGEX_GROUPS 10          /* slot 0 is the whole match, 1 to 9 the groups */
#define REGEX_CHECK_BYTE 156     /* the first byte of every program */
#define REGEX_SIZE_LIMIT 32767   /* a program this size or larger is refused */

#ifdef __cplusplus
extern "C" {
#endif

/* Where errors go: the message without the "Regular expression error: "
 * prefix.  Null: errors are not reported. */
typedef void (*RegexErrorFn)(const char *message);

typedef struct RegexProgram {
    const char *starts[REGEX_GROUPS];   /* null when unset */
    const char *ends[REGEX_GROUPS];
    char firstChar;                     /* every match begins with it, or NUL */
    int anchored;                       /* every match begins at the start of the text */
    int mustText;                       /* offset in code of a literal every match holds, or -1 */
    int mustLength;
    /* Beyond the program's published fields: the bytes that can begin a
     * match, usable only when no match can be empty. */
    int firstSetUsable;
    unsigned char firstSet[32];
    int codeSize;
    unsigned char code[1];              /* codeSize bytes; code[0] is REGEX_CHECK_BYTE */
} RegexProgram;

/* A new program in one allocation (free it with RegexFree), or null after
 * reporting the first error. */
RegexProgram *RegexCompile(const char *pattern, RegexErrorFn error);
void RegexFree(RegexProgram *program);

/* 1 when the text contains a match; the slots then hold the match and the
 * groups that took part.  0 when not, or after reporting an error. */
int RegexExecute(RegexProgram *program, const char *text, RegexErrorFn error);

/* Literals of which every match holds at least one: up to max of them into
 * literals (pointers into the program) with their lengths; the number
 * found, or 0 when some alternative has no literal of its own or there are
 * more than max alternatives. */
int RegexRequiredLiterals(const RegexProgram *program, const char **literals,
                          size_t *lengths, int max);

#ifdef __cplusplus
}
#endif

#endif
