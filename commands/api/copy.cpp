/* Copy: files and trees to a target named through wild cards. */
#include "transfer.h"

// Supplies the copy command's wording and hands its work to Transfer_Command. The table is filled
// by position, so its strings must keep the order of TransferTexts' fields, and a string with %s
// or %i must keep its conversions in number and order.
static const TransferTexts copyTexts = {
    "Copy",
    "copy [-d -h -q -s -w0/1/2/3] <file name> <file name>\r\n - copy file.",
    "CopyVerify", "CopyQuiet",
    "Copying from:\r\n%s\r\nto:\r\n%s\r\n\r\n",
    "No files copied", "%i files copied.\r\n",
    "Command COPY: Cannot copy the directory %s over the existing file %s.",
    "Cannot allocate buffer for COPY operation.  Available memory may be low.",
    "Copying\r\n%s\r\nto\r\n%s",
    "Command COPY: Cannot copy the file %s to itself.",
    "Command COPY: Cannot create the directory %s because a file of that name already exists.",
    "Command COPY: Cannot create the directory %s.",
    "Copied %s to %s\r\n",
    "Command COPY: Cannot copy %s into %s: the target lies inside the source.",
};

KORV_COMMAND(Copy)
{
    return Transfer_Command(record, copyTexts, false);
}
