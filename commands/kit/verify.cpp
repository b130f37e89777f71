/* The verify-level tables of delete, copy and move, rename and exit. */
#include <stddef.h>
#include "verify.h"

/* Any file at 3, a read-only, hidden or system one from 2, a directory
 * from 1 (before its contents go). */
const VerifyRule deleteVerify[] = {
    { VERIFY_FILE, 3, 2 },
    { VERIFY_SPECIAL, 2, 1 },
    { VERIFY_DIRECTORY, 1, 0 },
    { 0, 0, 0 },
};

/* A new target and a target directory to be created (or, for move, a
 * source directory to be removed) at 3, an existing target from 2, a
 * read-only, hidden or system target from 1; "Yes to All" lowers the
 * level by one. */
const VerifyRule transferVerify[] = {
    { VERIFY_NEW, 3, VERIFY_ONE_LOWER },
    { VERIFY_DIRECTORY, 3, VERIFY_ONE_LOWER },
    { VERIFY_EXISTING, 2, VERIFY_ONE_LOWER },
    { VERIFY_SPECIAL, 1, VERIFY_ONE_LOWER },
    { 0, 0, 0 },
};

/* The higher the level, the more kinds are asked about. */
const VerifyRule renameVerify[] = {
    { VERIFY_FILE, 4, 3 },
    { VERIFY_SPECIAL, 3, 2 },
    { VERIFY_DIRECTORY, 2, 1 },
    { VERIFY_EXISTING, 1, 0 },
    { 0, 0, 0 },
};

/* Yes and No only: the more the request ends, the lower the level that
 * still asks. */
const VerifyRule exitVerify[] = {
    { VERIFY_REBOOT, 1, VERIFY_NO_ALL },
    { VERIFY_SHUTDOWN, 2, VERIFY_NO_ALL },
    { VERIFY_LOGOFF, 3, VERIFY_NO_ALL },
    { VERIFY_EXIT, 4, VERIFY_NO_ALL },
    { 0, 0, 0 },
};

bool Verify_Asks(const VerifyRule *table, unsigned kinds, int level, int *afterAll)
{
    for (const VerifyRule *rule = table; rule->kind != 0; rule++) {
        if (!(rule->kind & kinds) || level < rule->asksFrom)
            continue;
        if (afterAll)
            *afterAll = rule->afterAll == VERIFY_ONE_LOWER ? level - 1 : rule->afterAll;
        return true;
    }
    return false;
}
