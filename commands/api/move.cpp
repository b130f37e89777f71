/* Move: copies files and trees block by block, then removes the sources. */
#include "transfer.h"

// Supplies the wording of the move command and hands the record with it to Transfer_Command, which
// does the work. The texts are matched to the fields by position, so their order and their %
// placeholders must stay as they are.
static const TransferTexts moveTexts = {
    "Move",
    "move [-d -h -q -s -w0/1/2/3] <file name> <file name>\r\n - move file.",
    "MoveVerify", "MoveQuiet",
    "Moving from:\r\n%s\r\nto:\r\n%s\r\n\r\n",
    "No files moved", "%i files moved.\r\n",
    "Command MOVE: Cannot move the directory %s onto the existing file %s.",
    "Cannot allocate buffer for MOVE operation.  Available memory may be low.",
    "Moving\r\n%s\r\nto\r\n%s",
    "Command MOVE: Cannot move the file %s to itself.",
    "Command MOVE: Cannot create the directory %s because a file of that name already exists.",
    "Command MOVE: Cannot create the directory %s.",
    "Moved %s to %s\r\n",
    "Command MOVE: Cannot move %s into %s: the target lies inside the source.",
};

KORV_COMMAND(Move)
{
    return Transfer_Command(record, moveTexts, true);
}
