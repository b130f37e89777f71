/*
 * The reconcile command's listing and time rules under libFuzzer: entries
 * of one directory as a directory might give them (any names, any keys,
 * repeats), looked up by key after sealing, and two last-write times
 * compared and shown.  Every key put in is found with its own key; the
 * comparison is antisymmetric; a time's text fits its buffer.
 */
#include <stdlib.h>
#include <string.h>
#include <string>
#include <fuzzer/FuzzedDataProvider.h>
#include "reclisting.h"
#include "rectime.h"

static ClockTime Fuzz_Time(FuzzedDataProvider &input)
{
    ClockTime t;
    t.year = input.ConsumeIntegral<uint16_t>();
    t.month = input.ConsumeIntegral<uint16_t>();
    t.dayOfWeek = input.ConsumeIntegral<uint16_t>();
    t.day = input.ConsumeIntegral<uint16_t>();
    t.hour = input.ConsumeIntegral<uint16_t>();
    t.minute = input.ConsumeIntegral<uint16_t>();
    t.second = input.ConsumeIntegral<uint16_t>();
    t.milliseconds = input.ConsumeIntegral<uint16_t>();
    return t;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    ClockTime a = Fuzz_Time(input), b = Fuzz_Time(input);
    int tolerance = input.ConsumeIntegralInRange<int>(0, 1);
    if (ReconcileCompareTimes(&a, &b, tolerance) != -ReconcileCompareTimes(&b, &a, tolerance))
        abort();
    size_t textSize = input.ConsumeIntegralInRange<size_t>(1, 64);
    char *text = new char[textSize];
    ReconcileTimeText(&a, text, textSize);
    if (memchr(text, '\0', textSize) == NULL)
        abort();
    delete[] text;

    RecListing listing;
    std::vector<std::string> keys;
    while (input.remaining_bytes() > 0 && keys.size() < 64) {
        RecEntry entry;
        entry.name = input.ConsumeRandomLengthString(260);
        entry.key = input.ConsumeRandomLengthString(260);
        entry.attributes = input.ConsumeIntegral<uint32_t>();
        entry.written = input.ConsumeIntegral<uint64_t>();
        entry.size = input.ConsumeIntegral<uint64_t>();
        keys.push_back(entry.key);
        listing.Add(entry);
    }
    listing.Seal();
    if (listing.Count() != keys.size())
        abort();
    for (const std::string &key : keys) {
        const RecEntry *found = listing.Find(key);
        if (found == NULL || found->key != key)
            abort();
    }
    RecListings kept(true);
    kept.Keep("dir", listing);
    if (kept.Kept("dir") == NULL || kept.Kept("dir")->Count() != keys.size())
        abort();
    kept.Drop("dir");
    return 0;
}
