/*
 * The host's history file under libFuzzer: the reader over any bytes, the
 * writer over what it read, and the masking of a typed line.  What the
 * reader accepts it gives back whole through the writer; what the writer
 * writes of a masked line the reader takes back.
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
    /* A masked line is kept whole or not at all: never a file that the
     * reader refuses, which would lose every other line with it. */
    std::string masked = History_Mask(typed.c_str(), expansion.c_str());
    std::string text = History_Format({ masked });
    std::vector<std::string> kept;
    if (!History_Parse(text.data(), text.size(), &kept) || (!kept.empty() && kept[0] != masked))
        abort();
    return 0;
}
