/*
 * The directory listings of one reconcile run.  Each directory is read once
 * and kept for the later passes; a directory in which the run changed
 * something is dropped and read again when next needed, so that no pass
 * decides on what the disk no longer holds.  Window-free: the Win32 side
 * reads the directories and gives every name its case-folded key.
 */
#ifndef RECLISTING_H
#define RECLISTING_H

#include <stdint.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct RecEntry {
    std::string name;           /* as the directory gave it */
    std::string key;            /* the name case-folded, for lookups */
    uint32_t attributes = 0;
    uint64_t written = 0;       /* last-write time as the directory gave it */
    uint64_t created = 0, accessed = 0;
    uint64_t size = 0;
};

/* One directory's entries, in the order the directory gave them, without
 * "." and "..". */
class RecListing {
public:
    void Add(RecEntry entry);
    /* Sorts the lookup index; call once all entries are in. */
    void Seal();
    size_t Count() const { return entries.size(); }
    const RecEntry &At(size_t i) const { return entries[i]; }
    /* The entry with this key, or null. */
    const RecEntry *Find(const std::string &key) const;

private:
    std::vector<RecEntry> entries;
    std::vector<uint32_t> byKey;
};

typedef std::shared_ptr<const RecListing> RecListingRef;

/* The listings kept between passes, by case-folded directory path.  A
 * listing handed out stays valid for its holder after it is dropped. */
class RecListings {
public:
    explicit RecListings(bool keep) : keep(keep) {}
    /* The kept listing, or null. */
    RecListingRef Kept(const std::string &directoryKey) const;
    /* Keeps a listing just read (when keeping at all); returns it. */
    RecListingRef Keep(const std::string &directoryKey, RecListing listing);
    void Drop(const std::string &directoryKey);
    size_t KeptCount() const { return kept.size(); }

private:
    bool keep;
    std::map<std::string, RecListingRef> kept;
};

#endif
