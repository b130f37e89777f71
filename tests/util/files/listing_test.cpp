#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include <string>
#include <vector>
#include "korvutil.h"

static std::vector<std::string> SortThrough(const std::vector<std::string> &names)
{
    ListingEntry *block = UtilsListingAllocate((int)names.size());
    EXPECT_NE(block, nullptr);
    if (block == nullptr)
        return {};
    for (size_t i = 0; i < names.size(); i++)
        strcpy(block[i], names[i].c_str());
    UtilsListingSort(block, 0, (int)names.size() - 1);
    std::vector<std::string> sorted;
    for (size_t i = 0; i < names.size(); i++)
        sorted.push_back(block[i]);
    UtilsListingFree(block);
    return sorted;
}

TEST(ListingSort, UpperCasedSignedCharacters)
{
    const struct {
        std::vector<std::string> in, out;
    } cases[] = {
        { { "b", "A", "a", "C" }, { "A", "a", "b", "C" } },
        /* Upper-cased: "z" counts as "Z" (0x5A), before "_" (0x5F). */
        { { "a_", "az", "aB" }, { "aB", "az", "a_" } },
        /* Signed: characters from 0x80 up come before all others, and are
         * upper-cased too ("\xE9" is e-acute, "\xC9" its capital). */
        { { "zeta", "\xC9tc", "\xE9t\xE9", "alpha", "1" }, { "\xE9t\xE9", "\xC9tc", "1", "alpha", "zeta" } },
        /* The terminator counts as 0, after the characters from 0x80 up. */
        { { "a", "a\xE9", "ab" }, { "a\xE9", "a", "ab" } },
        /* A shorter text before its longer continuations. */
        { { "abc", "ab", "abcd", "a" }, { "a", "ab", "abc", "abcd" } },
        { { "only" }, { "only" } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(SortThrough(c.in), c.out);
}

TEST(ListingSort, FullListingComesOutOrdered)
{
    std::vector<std::string> names;
    srand(7);
    for (int i = 0; i < LISTING_MAX_ENTRIES; i++) {
        std::string name;
        for (int n = 1 + rand() % 12; n > 0; n--)
            name += "aBc_~\x80\xE9Z09."[rand() % 11];
        names.push_back(name);
    }
    names[5] = std::string(256, 'L');                   /* the longest name an entry holds */
    std::vector<std::string> sorted = SortThrough(names);
    ASSERT_EQ(sorted.size(), names.size());
    auto key = [](const std::string &s) {
        std::string k = s;
        CharUpperBuffA(&k[0], (DWORD)k.size());
        std::vector<signed char> v(k.begin(), k.end());
        v.push_back(0);
        return v;
    };
    for (size_t i = 1; i < sorted.size(); i++)
        ASSERT_LE(key(sorted[i - 1]), key(sorted[i])) << "at " << i;
    std::sort(names.begin(), names.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, names) << "the same names, each once";
}

TEST(ListingAllocate, AtMostTheMaximumOfEmptyEntries)
{
    ListingEntry *block = UtilsListingAllocate(5000);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(HeapSize(GetProcessHeap(), 0, block), (SIZE_T)LISTING_MAX_ENTRIES * LISTING_ENTRY_SIZE);
    EXPECT_EQ(block[LISTING_MAX_ENTRIES - 1][0], '\0');
    EXPECT_EQ(UtilsListingFree(block), 1);
    block = UtilsListingAllocate(256);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(HeapSize(GetProcessHeap(), 0, block), (SIZE_T)256 * LISTING_ENTRY_SIZE);
    UtilsListingFree(block);
}
