/*
 * The LPD client's framing under libFuzzer: a server's reply read line by
 * line into the 32,768-byte reply text, and the control file and job file
 * names built from a host, a user and a path.  Nothing is stored beyond a
 * buffer, every line is at most 255 bytes, the reply stays terminated.
 */
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>
#include <fuzzer/FuzzedDataProvider.h>
#include "lprframe.h"

struct Fuzz_Reply {
    const std::vector<uint8_t> *bytes;
    size_t next;
};

static int Fuzz_ReplyByte(void *context, char *byte)
{
    Fuzz_Reply *reply = (Fuzz_Reply *)context;
    if (reply->next >= reply->bytes->size())
        return 0;
    *byte = (char)(*reply->bytes)[reply->next++];
    return 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    std::string host = input.ConsumeRandomLengthString(LPR_HOST_SIZE - 1);
    std::string user = input.ConsumeRandomLengthString(62);
    std::string path = input.ConsumeRandomLengthString(255);
    std::string job = input.ConsumeRandomLengthString(40);
    uint32_t ticks = input.ConsumeIntegral<uint32_t>();
    size_t replySize = input.ConsumeIntegralInRange<size_t>(1, LPR_REPLY_SIZE);
    std::vector<uint8_t> bytes = input.ConsumeRemainingBytes<uint8_t>();

    unsigned number = LprJobNumber(ticks);
    if (number > 999)
        abort();
    char dataName[LPR_FILE_NAME_SIZE], controlName[LPR_FILE_NAME_SIZE];
    LprJobFileName('d', number, host.c_str(), dataName, sizeof dataName);
    LprJobFileName('c', number, host.c_str(), controlName, sizeof controlName);
    char control[LPR_CONTROL_SIZE];
    size_t length = LprControlFile(host.c_str(), user.c_str(), path.c_str(), dataName, control, sizeof control);
    if (length >= sizeof control || (length > 0 && strlen(control) != length))
        abort();
    int32_t parsed;
    LprParseJobNumber(job.c_str(), &parsed);

    /* The reply in an exact buffer, so that the sanitizers see a write beyond it. */
    char *text = new char[replySize];
    LprReply reply;
    LprReplyStart(&reply, text, replySize);
    Fuzz_Reply source = { &bytes, 0 };
    LprReplyRead(&reply, Fuzz_ReplyByte, &source);
    if (reply.length >= replySize || text[reply.length] != '\0')
        abort();
    delete[] text;

    source.next = 0;
    char line[LPR_LINE_SIZE];
    int got;
    while ((got = LprReadLine(Fuzz_ReplyByte, &source, line)) >= 0)
        if (got > LPR_LINE_SIZE - 1 || line[got] != '\0')
            abort();
    return 0;
}
