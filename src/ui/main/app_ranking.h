// Ranking, search and filtering of launcher entries: pure functions over the window's app cache,
// so they run without a display. Case folding touches only the ASCII letters A to Z; every other
// character, CJK included, matches only itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "store/app_entry.h"

// True when a ranks before b: pinned first, then the higher use count, then the later last use
// (an entry never launched comes after one that was), then the name without regard to ASCII case.
// Names equal in that sense are a tie, so a stable sort keeps them in store order.
bool CompareAppsByRank(const AppEntry& a, const AppEntry& b);

// The search field's text as a query: ASCII letters lowered, then blanks stripped at both ends.
// An empty result means "not searching".
wxString NormalizeSearchQuery(const wxString& text);

// Entries whose name, else target, else category name contains the query (already normalised),
// as a plain substring; ranked with CompareAppsByRank, ties in the order of apps. The results
// point into apps.
std::vector<const AppEntry*> SearchAppEntries(const std::vector<AppEntry>& apps, const wxString& query);

// Every entry in rank order (CompareAppsByRank, ties in the order of apps), pointing into apps.
std::vector<const AppEntry*> RankAppEntries(const std::vector<AppEntry>& apps);

// The entries of ranked (in rank order, as RankAppEntries gives them) that match the query as in
// SearchAppEntries, in that order: the same results without sorting them on every search.
std::vector<const AppEntry*> FilterRankedEntries(const std::vector<const AppEntry*>& ranked, const wxString& query);

// Entries launched at least once, pinned first, then by use count and last use (no name step),
// cut to at most limit entries.
std::vector<AppEntry> FrequentAppEntries(const std::vector<AppEntry>& apps, size_t limit);

// The entries of one category in the order of apps, pinned ones moved to the front (stable); they
// point into apps.
std::vector<const AppEntry*> CategoryAppEntries(const std::vector<AppEntry>& apps, int64_t categoryId);
