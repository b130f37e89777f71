/*
 * The libraries that faulted, as kept on disk in "korvex.flt" beside the
 * history: one line per library, "<faults> <loading> <file name>".  No
 * window code: the file is the caller's.
 */
#ifndef FAULTFILE_H
#define FAULTFILE_H

#include <stddef.h>
#include <string>
#include <vector>

#define FAULTS_HELD_BACK 3              /* command faults that keep a library out */
#define FAULTS_FILE_MAX 65536           /* a larger file is no list of libraries */

struct FaultMark {
    std::string library;                /* the file name as the settings give it */
    long long faults;                   /* its commands that stopped with an exception */
    int loading;                        /* it was loading when the host last ended or faulted */
};

/* Reads the file's text into marks.  A line that is not a mark (no count,
 * no name, a flag other than 0 or 1) is passed over; lines end in LF or
 * CR LF. */
std::vector<FaultMark> Faults_Parse(const char *data, size_t size);

/* The file's text for the marks that still hold something. */
std::string Faults_Format(const std::vector<FaultMark> &marks);

/* 1 when the library is not loaded at start: it faulted while loading, or
 * its commands faulted FAULTS_HELD_BACK times. */
int Faults_HeldBack(const FaultMark &mark);

/* The mark of the library (names compared without regard to case),
 * added when it has none. */
FaultMark &Faults_Of(std::vector<FaultMark> *marks, const char *library);

#endif
