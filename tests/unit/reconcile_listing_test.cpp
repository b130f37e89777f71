/*
 * Checks two containers. A RecListing is filled with Add, sealed and searched by key, while
 * RecListings hands listings out again by directory until they are dropped, or does not retain
 * them at all.
 */
#include <gtest/gtest.h>
#include "reclisting.h"

static RecEntry Entry(const char *name, const char *key, uint64_t written = 0)
{
    RecEntry e;
    e.name = name;
    e.key = key;
    e.written = written;
    return e;
}

TEST(ReconcileListing, EntriesKeepTheirOrderAndAreFoundByKey)
{
    RecListing listing;
    for (const char *name : { "b.txt", "A.txt", "c", "a.txt2" }) {
        // The key is the upper-cased name, so "A.txt" and "a.txt2" get A.TXT and A.TXT2. One key
        // is the beginning of the other, and the two must still be told apart.
        std::string key = name;
        for (char &c : key)
            c = (char)toupper((unsigned char)c);
        listing.Add(Entry(name, key.c_str()));
    }
    listing.Seal();
    ASSERT_EQ(listing.Count(), 4u);
    EXPECT_EQ(listing.At(0).name, "b.txt");
    EXPECT_EQ(listing.At(1).name, "A.txt");
    ASSERT_NE(listing.Find("A.TXT"), nullptr);
    EXPECT_EQ(listing.Find("A.TXT")->name, "A.txt");
    EXPECT_EQ(listing.Find("C")->name, "c");
    EXPECT_EQ(listing.Find("A.TXT2")->name, "a.txt2");
    // "A" begins two of the keys and "D" sorts after them all; neither may be taken for a match.
    EXPECT_EQ(listing.Find("A"), nullptr);
    EXPECT_EQ(listing.Find("D"), nullptr);
    EXPECT_EQ(RecListing().Find("A"), nullptr);
}

/* A directory the run changed is read again; whoever holds its old
 * listing keeps it whole. */
TEST(ReconcileListing, DroppedListingsAreReadAgainAndHeldOnesStay)
{
    RecListings listings(true);
    RecListing one;
    one.Add(Entry("x", "X", 7));
    RecListingRef held = listings.Keep("C:\\DST", std::move(one));
    EXPECT_EQ(listings.Kept("C:\\DST"), held);
    EXPECT_EQ(listings.Kept("C:\\SRC"), nullptr);
    listings.Drop("C:\\DST");
    EXPECT_EQ(listings.Kept("C:\\DST"), nullptr);
    ASSERT_NE(held->Find("X"), nullptr);
    EXPECT_EQ(held->Find("X")->written, 7u);

    // Built with false, the container still gives back a usable listing from Keep, but a later
    // Kept finds nothing.
    RecListings once(false);
    RecListing two;
    two.Add(Entry("y", "Y"));
    RecListingRef read = once.Keep("C:\\DST", std::move(two));
    ASSERT_NE(read, nullptr);
    EXPECT_NE(read->Find("Y"), nullptr);
    EXPECT_EQ(once.Kept("C:\\DST"), nullptr);
}
