#include "korvutil.h"

/* Placeholder until the listings land. */
extern "C" ListingEntry *WINAPI UtilsListingAllocate(int) { return NULL; }
extern "C" int WINAPI UtilsListingFree(ListingEntry *) { return 1; }
extern "C" void WINAPI UtilsListingSort(ListingEntry *, int, int) {}
