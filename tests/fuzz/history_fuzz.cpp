/*
 * The host's history file under libFuzzer: the reader over any bytes, the
 * writer over what it read, and the masking of a typed line.  What the
 * reader accepts it gives back whole through the writer; a masked line
 * never grows past the command box's 511 characters by more than the
 * masks it holds.
 */
#include <stdlib.h>
#include <string>
#include <vector>
#include <fuzzer/FuzzedDataProvider.h>
#include "histfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    std::string typed = input.ConsumeRandomLengthString(511);
    std::string expansion = input.ConsumeRandomLengthString(100);
    std::vector<uint8_t> file = input.ConsumeRemainingBytes<uint8_t>();

    std::vector<std::string> lines;
    if (History_Parse((const char *)file.data(), file.size(), &lines)) {
        if (lines.size() > HISTORY_LIMIT)
            abort();
        std::string text = History_Format(lines);
        std::vector<std::string> again;
        if (!History_Parse(text.data(), text.size(), &again) || again != lines)
            abort();
    }
    std::string masked = History_Mask(typed.c_str(), expansion.c_str());
    if (masked.size() > typed.size() + 31 * sizeof HISTORY_MASK)
        abort();
    return 0;
}
