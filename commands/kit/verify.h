/*
 * Which step of a command asks at which verify level, and what "Yes to
 * All" lowers the level to: one table per command, read by one function.
 * Window-free, so that the tables are tested natively against the
 * commands' descriptions.
 */
#ifndef KIT_VERIFY_H
#define KIT_VERIFY_H

/* The kinds of item a question can be about; an item may be of several. */
#define VERIFY_FILE         0x001   /* any file */
#define VERIFY_SPECIAL      0x002   /* a read-only, hidden or system file */
#define VERIFY_DIRECTORY    0x004   /* a directory (created, removed, renamed) */
#define VERIFY_NEW          0x008   /* a target file that does not exist yet */
#define VERIFY_EXISTING     0x010   /* a target file that exists */
#define VERIFY_REBOOT       0x020   /* exit's requests */
#define VERIFY_SHUTDOWN     0x040
#define VERIFY_LOGOFF       0x080
#define VERIFY_EXIT         0x100

#define VERIFY_ONE_LOWER (-1)   /* afterAll: one below the level asked at */
#define VERIFY_NO_ALL    (-2)   /* afterAll: the question has no "Yes to All" */

struct VerifyRule {
    unsigned kind;      /* 0 ends a table */
    int asksFrom;       /* the lowest verify level at which the step asks */
    int afterAll;       /* the level after "Yes to All", or one of the two above */
};

extern const VerifyRule deleteVerify[];     /* levels 0 to 3 */
extern const VerifyRule transferVerify[];   /* copy and move, 0 to 3 */
extern const VerifyRule renameVerify[];     /* 0 to 4 */
extern const VerifyRule exitVerify[];       /* 0 to 4 */

/* Whether an item of the kinds is asked about at the level: the first rule
 * of the table, in its order, for one of the kinds that asks at the level.
 * When it asks and afterAll is not NULL, *afterAll is the level that "Yes
 * to All" sets (VERIFY_NO_ALL when the question has none). */
bool Verify_Asks(const VerifyRule *table, unsigned kinds, int level, int *afterAll);

#endif
