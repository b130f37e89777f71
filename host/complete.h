/*
 * Completing the last word of the command box as a path: where the word
 * starts, the pattern to search for, the ordered list of the names found
 * and the line with one of them put in.  No window code: the directory
 * search and the system's case mapping are the caller's.
 */
#ifndef COMPLETE_H
#define COMPLETE_H

#include <stddef.h>
#include <stdint.h>
#include <string>
#include <vector>

#define COMPLETE_PATH_SIZE 260      /* a search pattern, terminator included */

/* The word to complete: the last argument of the line, or an empty word
 * at the end of a line that ends in a blank. */
struct CompleteWord {
    size_t start;           /* where the word (its opening quote included) starts */
    char quote;             /* the word's opening quote, or NUL */
    std::string directory;  /* the text up to its last backslash or drive colon */
    std::string prefix;     /* the name typed so far, after the directory */
};

/* Finds the word to complete in the line.  0 when the line is empty or
 * holds blanks only: there is nothing to complete. */
int Complete_FindWord(const char *line, CompleteWord *word);

/* The search pattern: directory, prefix and "*".  0 when it would not fit
 * COMPLETE_PATH_SIZE. */
int Complete_Pattern(const CompleteWord &word, char *pattern, size_t size);

/* The names found, each with its directory flag, kept in one block. */
struct CompleteMatches {
    struct Entry {
        uint32_t offset;            /* where the name starts in names */
        uint8_t directory;          /* 1 for a directory */
    };
    std::vector<char> names;        /* NUL-terminated names one after another */
    std::vector<Entry> entries;     /* in list order */

    void Clear();
    void Add(const char *name, int isDirectory);    /* "." and ".." are left out */
    size_t Count() const { return entries.size(); }
    const char *Name(size_t i) const { return &names[entries[i].offset]; }
    int IsDirectory(size_t i) const { return entries[i].directory; }
    /* Orders the names without regard to case: upper maps each character
     * to its upper case (the system's mapping); names that map alike keep
     * the order of their bytes. */
    void Sort(const unsigned char upper[256]);
};

/* The line with the word replaced by the directory, the name and, for a
 * directory, a backslash; quoted when the word was or when the result
 * holds a blank.  0 when it would not fit size - 1 characters. */
int Complete_Line(const char *line, const CompleteWord &word, const char *name, int isDirectory,
                  char *out, size_t size);

/* The state of a run of Tab presses: the line and word it began with, the
 * names found, the one shown and the line it gave. */
struct CompleteRun {
    std::string line;
    CompleteWord word;
    CompleteMatches matches;
    size_t shown = 0;
    std::string result;         /* empty: no run */
};

#endif
