/*
 * The calculator's line evaluation under libFuzzer: the input's lines are
 * typed one after another into a fresh calculator (most inputs are one
 * line).  After every line the lists must agree with the state, and no
 * text may outgrow what the window gives it room for.
 */
#include <stdint.h>
#include <stdlib.h>
#include <string>
#include "../calc/calc_record.h"

static const size_t kMostLines = 64;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string input((const char *)data, size);
    CalcRecord calc;
    size_t start = 0;
    for (size_t line = 0; line < kMostLines && start <= input.size(); line++) {
        size_t end = input.find('\n', start);
        if (end == std::string::npos)
            end = input.size();
        calc.Enter(input.substr(start, end - start));
        start = end + 1;
        if (!calc.InStep() || calc.entry.size() >= CALC_NUMBER_SIZE)
            abort();
        for (const std::string &message : calc.messages)
            if (message.size() > 255)
                abort();
        calc.messages.clear();
    }
    return 0;
}
