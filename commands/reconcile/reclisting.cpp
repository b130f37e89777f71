/* Directory listings kept between the passes of a reconcile run. */
#include <algorithm>
#include "reclisting.h"

void RecListing::Add(RecEntry entry)
{
    entries.push_back(std::move(entry));
}

// Until this has run the index is empty, so Find returns null for every key.
void RecListing::Seal()
{
    byKey.resize(entries.size());
    for (size_t i = 0; i < entries.size(); i++)
        byKey[i] = (uint32_t)i;
    // Only the indices are sorted, so At still follows the directory's order; being stable, the
    // sort leaves the earliest of several equal keys first, where Find lands.
    std::stable_sort(byKey.begin(), byKey.end(),
                     [this](uint32_t a, uint32_t b) { return entries[a].key < entries[b].key; });
}

const RecEntry *RecListing::Find(const std::string &key) const
{
    auto at = std::lower_bound(byKey.begin(), byKey.end(), key,
                               [this](uint32_t i, const std::string &k) { return entries[i].key < k; });
    // The search stops at the first key not below the wanted one, which may be a larger key.
    if (at == byKey.end() || entries[*at].key != key)
        return nullptr;
    return &entries[*at];
}

RecListingRef RecListings::Kept(const std::string &directoryKey) const
{
    auto at = kept.find(directoryKey);
    return at == kept.end() ? nullptr : at->second;
}

RecListingRef RecListings::Keep(const std::string &directoryKey, RecListing listing)
{
    listing.Seal();
    RecListingRef ref = std::make_shared<const RecListing>(std::move(listing));
    // When not keeping, the returned reference is the sole owner.
    if (keep)
        kept[directoryKey] = ref;
    return ref;
}

void RecListings::Drop(const std::string &directoryKey)
{
    kept.erase(directoryKey);
}
