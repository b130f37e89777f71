/* Framing of the LPR client's requests and replies; no socket, no window. */
#include <stdio.h>
#include <string.h>
#include "lprframe.h"

/* Ends a reply that had more than the buffer holds; room for it is kept
 * free until then. */
static const char replyCutNote[] = "(The reply is longer than 32768 bytes: the rest is not shown.)\r\n";

unsigned LprJobNumber(uint32_t ticks)
{
    // Whole seconds first, then the last three digits: 1,234,567 ticks are 1234 seconds, which
    // gives job 234.
    return (ticks / 1000u) % 1000u;
}

void LprJobFileName(char kind, unsigned job, const char *host, char *out, size_t size)
{
    if (size == 0)
        return;
    // Job 7 on host alpha gives dfA007alpha for kind d. The modulo keeps the number at three
    // digits, and snprintf cuts and terminates a long result.
    int written = snprintf(out, size, "%cfA%03u%s", kind, job % 1000u, host);
    if (written < 0)
        out[0] = '\0';
}

size_t LprControlFile(const char *host, const char *user, const char *path, const char *dataName,
                      char *out, size_t size)
{
    // The l line must carry the same data file name as the receive-data subcommand, since that is
    // how the server pairs the two files.
    int written = snprintf(out, size, "H%s\nP%s\nN%.*s\nl%s\n", host, user, LPR_NAME_LINE_MAX, path,
                           dataName);
    // snprintf returns the length it wanted, so a result equal to size already means a lost byte:
    // with 1024 bytes, 1023 characters fit and 1024 do not. A cut control file is emptied rather
    // than returned.
    if (written < 0 || (size_t)written >= size) {
        if (size > 0)
            out[0] = '\0';
        return 0;
    }
    return (size_t)written;
}

int LprReadLine(LprByteSource source, void *context, char *line)
{
    int length = 0;
    char byte;
    // One byte stays free for the terminator. A line of 300 bytes comes back as 255 and then 45.
    while (length < LPR_LINE_SIZE - 1) {
        if (!source(context, &byte)) {
            // Bytes read before the stream ended still count as a line, and the next call returns
            // -1. An empty line returns 0, so callers must test for a negative result.
            if (length == 0)
                return -1;
            break;
        }
        if (byte == '\n')
            break;
        line[length++] = byte;
    }
    line[length] = '\0';
    return length;
}

void LprReplyStart(LprReply *reply, char *buffer, size_t size)
{
    reply->text = buffer;
    reply->size = size;
    reply->length = 0;
    // A buffer that could hold no more than the note starts full, so nothing is read into it.
    reply->full = size <= sizeof replyCutNote;
    if (size > 0)
        buffer[0] = '\0';
}

/* Room for more text while the cut note can still follow it. */
static size_t Reply_Room(const LprReply *reply)
{
    // The note takes 65 bytes with its terminator, so an empty reply of 32768 bytes has room for
    // 32703.
    size_t used = reply->length + sizeof replyCutNote;  /* the note and the terminator */
    // The comparison comes before the subtraction because size_t would wrap to a huge room.
    return reply->full || used >= reply->size ? 0 : reply->size - used;
}

static void Reply_Cut(LprReply *reply)
{
    // The full flag lets the note in only once. The copy includes the terminator, which the length
    // leaves out.
    if (!reply->full && reply->length + sizeof replyCutNote <= reply->size) {
        memcpy(reply->text + reply->length, replyCutNote, sizeof replyCutNote);
        reply->length += sizeof replyCutNote - 1;
    }
    reply->full = 1;
}

static int Reply_Append(LprReply *reply, const char *text, size_t length, int withLineEnd)
{
    size_t needed = length + (withLineEnd ? 2 : 0);
    // Text that does not fit is dropped whole, line end included, and the note takes its place; an
    // exact fit is accepted.
    if (needed > Reply_Room(reply)) {
        Reply_Cut(reply);
        return 0;
    }
    memcpy(reply->text + reply->length, text, length);
    reply->length += length;
    if (withLineEnd) {
        reply->text[reply->length++] = '\r';
        reply->text[reply->length++] = '\n';
    }
    reply->text[reply->length] = '\0';
    return 1;
}

int LprReplyAddText(LprReply *reply, const char *text)
{
    return Reply_Append(reply, text, strlen(text), 0);
}

int LprReplyAddLine(LprReply *reply, const char *line, size_t length)
{
    return Reply_Append(reply, line, length, 1);
}

void LprReplyRead(LprReply *reply, LprByteSource source, void *context)
{
    char line[LPR_LINE_SIZE];
    int length;
    // The full flag is tested first, so no further line is received once the note has been
    // written.
    while (!reply->full && (length = LprReadLine(source, context, line)) >= 0)
        LprReplyAddLine(reply, line, (size_t)length);
}

int LprParseJobNumber(const char *text, int32_t *job)
{
    while (*text == ' ' || *text == '\t')
        text++;
    int negative = 0;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    // A digit must follow the sign directly, so "- 5" fails, and *job is then left unwritten.
    if (*text < '0' || *text > '9')
        return 0;
    /* Held at the limits, as strtol holds its result. */
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; text++) {
        value = value * 10 + (*text - '0');
        // The limit is one above INT32_MAX so that -2147483648 can still be formed. Clamping at
        // every digit keeps the 64-bit value from overflowing, however long the number is.
        if (value > (int64_t)INT32_MAX + 1)
            value = (int64_t)INT32_MAX + 1;
    }
    if (negative)
        value = -value;
    // Only a positive value can still be too large here: 99999999999 was held at 2147483648 and
    // becomes 2147483647.
    if (value > INT32_MAX)
        value = INT32_MAX;
    *job = (int32_t)value;
    return 1;
}

const char *LprErrorText(int error)
{
    static const struct {
        int number;
        const char *text;
    } errors[] = {
        { 0, "No error" },
        { 10004, "The (blocking) call was canceled using WSACancelBlockingCall." },
        { 10014, "The namelen argument is incorrect." },
        { 10022, "The socket is not already bound to an address." },
        { 10024, "No more file descriptors are available." },
        { 10035, "The socket is marked as nonblocking and the connection cannot be completed "
                 "immediately. It is possible to select the socket while it is connecting by "
                 "selecting it for writing." },
        { 10036, "A blocking Windows Sockets call is in progress." },
        { 10038, "The descriptor is not a socket." },
        { 10047, "Addresses in the specified family cannot be used with this socket." },
        { 10048, "The specified address is already in use." },
        { 10049, "The specified address is not available from the local computer." },
        { 10050, "The Windows Sockets implementation has detected that the network subsystem has failed." },
        { 10051, "The network can't be reached from this host at this time." },
        { 10055, "No buffer space is available. The socket cannot be connected." },
        { 10056, "The socket is already connected." },
        { 10060, "Attempt to connect timed out without establishing a connection." },
        { 10061, "The attempt to connect was forcefully rejected." },
        { 10093, "A successful WSAStartup must occur before using this function." },
    };
    // The texts are static, so the pointer stays valid and is not to be freed.
    for (const auto &e : errors)
        if (e.number == error)
            return e.text;
    return "<Unidentified error>";
}
