/*
 * Stateless string rules: a caller walks a list by passing each returned pointer back to
 * Extensions_Next until it gets NULL, while the other two functions test an export name and cut a
 * program path.
 */
#include <string.h>
#include "libnames.h"

const char *Extensions_Next(const char *list, char *name, size_t size, int *fits)
{
    while (*list == ' ' || *list == ',')
        list++;
    if (*list == '\0')
        return NULL;

    size_t length = strcspn(list, ",");
    // The untrimmed length is kept for the walk: "ab , c" gives 3 here, and trimming then leaves
    // length at 2.
    size_t next = length;
    /* A name never ends in a blank: the system drops it from file names,
     * and unload could never match it. */
    while (length > 0 && list[length - 1] == ' ')
        length--;
    *fits = length < size;
    size_t kept = *fits ? length : size - 1;
    memcpy(name, list, kept);
    name[kept] = '\0';

    list += next;
    while (*list == ' ' || *list == ',')
        list++;
    return list;
}

int Dispatch_IsCommandName(const char *name)
{
    // An empty name fails here too.
    if (name[0] < 'A' || name[0] > 'Z')
        return 0;
    for (const char *c = name + 1; *c; c++)
        if (!((*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9')))
            return 0;
    return 1;
}

void Launch_Directory(const char *program, char *dir, size_t size)
{
    const char *last = strrchr(program, '\\');
    size_t length = last ? (size_t)(last - program) : 0;
    if (length >= size)
        length = 0;
    memcpy(dir, program, length);
    dir[length] = '\0';
}
