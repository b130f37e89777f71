/*
 * The date and time commands' field parser under libFuzzer: a typed date,
 * a typed time and the current year.  A refused text leaves the fields as
 * they were; an accepted one gives fields in their ranges (a day of 0 is
 * left for the system to refuse).
 */
#include <stdlib.h>
#include <string>
#include <fuzzer/FuzzedDataProvider.h>
#include "pathtext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    std::string date = input.ConsumeRandomLengthString(600);
    std::string time = input.ConsumeRandomLengthString(600);
    uint16_t currentYear = input.ConsumeIntegral<uint16_t>();

    const uint16_t unset = 0xBEEF;
    uint16_t day = unset, month = unset, year = unset;
    if (DateTextFields(date.c_str(), currentYear, &day, &month, &year)) {
        if (day > 31 || month < 1 || month > 12)
            abort();
    } else if (day != unset || month != unset || year != unset) {
        abort();
    }
    uint16_t hour = unset, minute = unset, second = unset;
    if (TimeTextFields(time.c_str(), &hour, &minute, &second)) {
        if (hour > 23 || minute > 59 || second > 59)
            abort();
    } else if (hour != unset || minute != unset || second != unset) {
        abort();
    }
    uint32_t number;
    ParseNumber(date.c_str(), &number);
    return 0;
}
