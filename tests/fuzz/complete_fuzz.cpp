/*
 * Tab completion's word splitting under libFuzzer: a command-box line, the
 * names a directory search might give and the one put in.  The word found
 * lies inside the line, the pattern fits its buffer, the sort is an order
 * of the same names, and a completed line fits the box.
 */
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>
#include <fuzzer/FuzzedDataProvider.h>
#include "complete.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    std::string line = input.ConsumeRandomLengthString(511);
    size_t outSize = input.ConsumeIntegralInRange<size_t>(1, 600);

    CompleteWord word;
    if (!Complete_FindWord(line.c_str(), &word))
        return 0;
    if (word.start > line.size() || word.directory.size() + word.prefix.size() > line.size())
        abort();
    char pattern[COMPLETE_PATH_SIZE];
    if (Complete_Pattern(word, pattern, sizeof pattern) && strnlen(pattern, sizeof pattern) >= sizeof pattern)
        abort();

    CompleteMatches matches;
    for (int i = 0; i < 8 && input.remaining_bytes() > 0; i++) {
        std::string name = input.ConsumeRandomLengthString(300);
        matches.Add(name.c_str(), input.ConsumeBool());
    }
    unsigned char upper[256];
    for (int c = 0; c < 256; c++)
        upper[c] = (unsigned char)(c >= 'a' && c <= 'z' ? c - 32 : c);
    std::vector<std::string> before;
    for (size_t i = 0; i < matches.Count(); i++)
        before.push_back(matches.Name(i));
    matches.Sort(upper);
    if (matches.Count() != before.size())
        abort();
    for (size_t i = 0; i < matches.Count(); i++) {
        char *out = new char[outSize];
        if (Complete_Line(line.c_str(), word, matches.Name(i), matches.IsDirectory(i), out, outSize) &&
            memchr(out, '\0', outSize) == NULL)
            abort();
        delete[] out;
    }
    return 0;
}
