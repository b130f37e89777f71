/*
 * Listings: blocks of fixed-size name entries on the process heap, so that
 * any module can free them, and their case-insensitive sort.
 */
#include <string.h>
#include "korvutil.h"
#include "utilsint.h"

/* A block of min(entries, LISTING_MAX_ENTRIES) empty entries (at least
 * one), or null after a message. */
extern "C" ListingEntry *WINAPI UtilsListingAllocate(int entries)
{
    if (entries > LISTING_MAX_ENTRIES)
        entries = LISTING_MAX_ENTRIES;
    if (entries < 1)
        entries = 1;
    ListingEntry *block = (ListingEntry *)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY,
                                                    (SIZE_T)entries * sizeof(ListingEntry));
    if (block == NULL)
        UtilsMessage("There is not enough free memory to allocate a list needed for this operation.");
    return block;
}

extern "C" int WINAPI UtilsListingFree(ListingEntry *block)
{
    if (block)
        HeapFree(GetProcessHeap(), 0, block);
    return 1;
}

/* The system's ANSI upper-case mapping of every character, read once per
 * sort rather than once per character compared. */
struct UpperTable {
    char map[256];
    UpperTable()
    {
        for (int c = 0; c < 256; c++)
            map[c] = (char)c;
        CharUpperBuffA(map + 1, 255);
    }
};

/* Negative, zero or positive as a sorts before, with or after b: upper-cased
 * characters compared as signed 8-bit values, the terminator as 0. */
static int Listing_Compare(const UpperTable &upper, const char *a, const char *b)
{
    for (size_t i = 0; i < LISTING_ENTRY_SIZE; i++) {
        signed char x = (signed char)upper.map[(unsigned char)a[i]];
        signed char y = (signed char)upper.map[(unsigned char)b[i]];
        if (x != y)
            return x - y;
        if (x == 0)
            return 0;
    }
    return 0;
}

static void Listing_Swap(ListingEntry *block, int i, int j)
{
    if (i == j)
        return;
    ListingEntry t;
    memcpy(t, block[i], sizeof t);
    memcpy(block[i], block[j], sizeof t);
    memcpy(block[j], t, sizeof t);
}

/* Quicksort around the middle entry; recurses into the lower part and
 * loops over the upper one. */
static void Listing_Sort(const UpperTable &upper, ListingEntry *block, int first, int last)
{
    while (first < last) {
        Listing_Swap(block, first, first + (last - first) / 2);
        int k = first;
        for (int i = first + 1; i <= last; i++)
            if (Listing_Compare(upper, block[i], block[first]) < 0)
                Listing_Swap(block, ++k, i);
        Listing_Swap(block, first, k);
        Listing_Sort(upper, block, first, k - 1);
        first = k + 1;
    }
}

/* Sorts entries first to last (inclusive) in place. */
extern "C" void WINAPI UtilsListingSort(ListingEntry *block, int first, int last)
{
    if (block == NULL || first < 0 || last >= LISTING_MAX_ENTRIES)
        return;
    UpperTable upper;
    Listing_Sort(upper, block, first, last);
}
