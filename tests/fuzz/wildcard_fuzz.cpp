/*
 * Both wild-card completions under libFuzzer: a source pattern, a name it
 * matched and a target pattern, into a buffer of a size the input chooses.
 * A result is always terminated inside the buffer; a target without wild
 * cards is the string completion's result itself.
 */
#include <stdlib.h>
#include <string.h>
#include <string>
#include <fuzzer/FuzzedDataProvider.h>
#include "wildcard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    std::string pattern = input.ConsumeRandomLengthString(300);
    std::string name = input.ConsumeRandomLengthString(300);
    std::string target = input.ConsumeRandomLengthString(300);
    size_t outSize = input.ConsumeIntegralInRange<size_t>(1, 300);

    for (int fileName = 0; fileName < 2; fileName++) {
        /* An exact buffer, so that the sanitizers see a write beyond it. */
        char *out = new char[outSize];
        int formed = fileName ? Wild_CompleteFileName(pattern.c_str(), name.c_str(), target.c_str(), out, outSize)
                              : Wild_CompleteString(pattern.c_str(), name.c_str(), target.c_str(), out, outSize);
        if (formed) {
            if (memchr(out, '\0', outSize) == NULL)
                abort();
            if (!fileName && strpbrk(target.c_str(), "*?") == NULL && strcmp(out, target.c_str()) != 0)
                abort();
        }
        delete[] out;
    }
    const char *ext = Wild_FindExt(name.c_str());
    if (ext != NULL && (ext < name.c_str() || ext >= name.c_str() + name.size() || *ext != '.'))
        abort();
    return 0;
}
