#include <gtest/gtest.h>
#include <string.h>
#include "verify.h"

/* One row of a command's verify-level table: an item of these kinds at this
 * level is asked about (and "Yes to All" then sets afterAll) or not. */
struct VerifyCase {
    const char *table;
    unsigned kinds;
    int level;
    bool asks;
    int afterAll;
};

static const VerifyRule *Verify_Table(const char *name)
{
    if (!strcmp(name, "delete"))
        return deleteVerify;
    if (!strcmp(name, "transfer"))
        return transferVerify;
    if (!strcmp(name, "rename"))
        return renameVerify;
    return exitVerify;
}

#define SPECIAL_FILE (VERIFY_FILE | VERIFY_SPECIAL)
#define SPECIAL_TARGET (VERIFY_EXISTING | VERIFY_SPECIAL)
#define NO VERIFY_NO_ALL

/* The tables of the delete, copy, move, rename and exit descriptions, row
 * by row: every kind at every level. */
static const VerifyCase kCases[] = {
    /* delete: any file, read-only/hidden/system file, directory; "Yes to
     * All" sets 2, 1, 0. */
    { "delete", VERIFY_FILE, 3, true, 2 }, { "delete", SPECIAL_FILE, 3, true, 2 },
    { "delete", VERIFY_DIRECTORY, 3, true, 0 },
    { "delete", VERIFY_FILE, 2, false, 0 }, { "delete", SPECIAL_FILE, 2, true, 1 },
    { "delete", VERIFY_DIRECTORY, 2, true, 0 },
    { "delete", VERIFY_FILE, 1, false, 0 }, { "delete", SPECIAL_FILE, 1, false, 0 },
    { "delete", VERIFY_DIRECTORY, 1, true, 0 },
    { "delete", VERIFY_FILE, 0, false, 0 }, { "delete", SPECIAL_FILE, 0, false, 0 },
    { "delete", VERIFY_DIRECTORY, 0, false, 0 },
    /* copy and move: new target, existing target, read-only/hidden/system
     * target, target directory to be created (move: source directory to
     * be removed); "Yes to All" lowers the level by one. */
    { "transfer", VERIFY_NEW, 3, true, 2 }, { "transfer", VERIFY_EXISTING, 3, true, 2 },
    { "transfer", SPECIAL_TARGET, 3, true, 2 }, { "transfer", VERIFY_DIRECTORY, 3, true, 2 },
    { "transfer", VERIFY_NEW, 2, false, 0 }, { "transfer", VERIFY_EXISTING, 2, true, 1 },
    { "transfer", SPECIAL_TARGET, 2, true, 1 }, { "transfer", VERIFY_DIRECTORY, 2, false, 0 },
    { "transfer", VERIFY_NEW, 1, false, 0 }, { "transfer", VERIFY_EXISTING, 1, false, 0 },
    { "transfer", SPECIAL_TARGET, 1, true, 0 }, { "transfer", VERIFY_DIRECTORY, 1, false, 0 },
    { "transfer", VERIFY_NEW, 0, false, 0 }, { "transfer", VERIFY_EXISTING, 0, false, 0 },
    { "transfer", SPECIAL_TARGET, 0, false, 0 }, { "transfer", VERIFY_DIRECTORY, 0, false, 0 },
    /* rename: plain file, read-only/hidden/system file, directory, over an
     * existing file; "Yes to All" sets 3, 2, 1, 0. */
    { "rename", VERIFY_FILE, 4, true, 3 }, { "rename", VERIFY_SPECIAL, 4, true, 2 },
    { "rename", VERIFY_DIRECTORY, 4, true, 1 }, { "rename", VERIFY_EXISTING, 4, true, 0 },
    { "rename", VERIFY_FILE, 3, false, 0 }, { "rename", VERIFY_SPECIAL, 3, true, 2 },
    { "rename", VERIFY_DIRECTORY, 3, true, 1 }, { "rename", VERIFY_EXISTING, 3, true, 0 },
    { "rename", VERIFY_FILE, 2, false, 0 }, { "rename", VERIFY_SPECIAL, 2, false, 0 },
    { "rename", VERIFY_DIRECTORY, 2, true, 1 }, { "rename", VERIFY_EXISTING, 2, true, 0 },
    { "rename", VERIFY_FILE, 1, false, 0 }, { "rename", VERIFY_SPECIAL, 1, false, 0 },
    { "rename", VERIFY_DIRECTORY, 1, false, 0 }, { "rename", VERIFY_EXISTING, 1, true, 0 },
    { "rename", VERIFY_FILE, 0, false, 0 }, { "rename", VERIFY_EXISTING, 0, false, 0 },
    /* exit: reboot from 1, shut down from 2, log off from 3, exit Korvex
     * at 4; Yes and No only. */
    { "exit", VERIFY_REBOOT, 1, true, NO }, { "exit", VERIFY_REBOOT, 0, false, 0 },
    { "exit", VERIFY_SHUTDOWN, 2, true, NO }, { "exit", VERIFY_SHUTDOWN, 1, false, 0 },
    { "exit", VERIFY_LOGOFF, 3, true, NO }, { "exit", VERIFY_LOGOFF, 2, false, 0 },
    { "exit", VERIFY_EXIT, 4, true, NO }, { "exit", VERIFY_EXIT, 3, false, 0 },
};

TEST(KitVerify, EachCommandsTableAsksWhereItsDescriptionSays)
{
    for (const VerifyCase &c : kCases) {
        int afterAll = -99;
        bool asks = Verify_Asks(Verify_Table(c.table), c.kinds, c.level, &afterAll);
        EXPECT_EQ(asks, c.asks) << c.table << " kinds " << c.kinds << " level " << c.level;
        if (asks && c.asks) {
            EXPECT_EQ(afterAll, c.afterAll)
                << c.table << " kinds " << c.kinds << " level " << c.level;
        }
    }
}
