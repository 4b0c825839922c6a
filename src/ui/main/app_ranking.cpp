#include "ui/main/app_ranking.h"

#include <algorithm>
#include <string>

namespace {

inline unsigned char FoldAscii(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// Sort key of one byte of a UTF-8 text such that byte order equals the order of the text's UTF-16
// units: U+E000..U+FFFF (lead bytes EE, EF) sort after the characters beyond U+FFFF (lead bytes
// F0..F4), whose surrogates lie below E000. Continuation and ASCII bytes keep their value.
inline unsigned Utf16OrderKey(unsigned char c) {
    return (c == 0xEE || c == 0xEF) ? c + 0x10u : c;
}

// Three-way comparison of two UTF-8 names as UTF-16 units, ASCII case ignored. Two texts that
// agree up to a byte are aligned on the same character there, so bytes compare like characters.
int CompareNamesFolded(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char ca = FoldAscii(static_cast<unsigned char>(a[i]));
        const unsigned char cb = FoldAscii(static_cast<unsigned char>(b[i]));
        if (ca != cb) return Utf16OrderKey(ca) < Utf16OrderKey(cb) ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// Finds an ASCII-folded needle in texts, folding them on the fly (Horspool's search: the skip table
// is built once per query and serves every text). A byte-wise match of valid UTF-8 is a match of
// whole characters.
class FoldedFinder {
public:
    explicit FoldedFinder(const std::string& needle) : needle_(needle) {
        const size_t m = needle_.size();
        for (size_t& s : skip_) s = m;
        for (size_t i = 0; i + 1 < m; ++i) {
            const auto c = static_cast<unsigned char>(needle_[i]);
            skip_[c] = m - 1 - i;
            if (c >= 'a' && c <= 'z') skip_[c - ('a' - 'A')] = m - 1 - i;  // its capital too
        }
    }

    bool FoundIn(const std::string& text) const {
        const size_t m = needle_.size();
        if (m == 0) return true;
        if (m > text.size()) return false;
        const auto* t = reinterpret_cast<const unsigned char*>(text.data());
        const auto* n = reinterpret_cast<const unsigned char*>(needle_.data());
        for (size_t pos = 0; pos + m <= text.size(); pos += skip_[t[pos + m - 1]]) {
            if (FoldAscii(t[pos + m - 1]) != n[m - 1]) continue;
            size_t i = 0;
            while (i + 1 < m && FoldAscii(t[pos + i]) == n[i]) ++i;
            if (i + 1 >= m) return true;
        }
        return false;
    }

private:
    std::string needle_;
    size_t skip_[256];
};

// What the ranking looks at, side by side, so that sorting touches the entries' texts only when
// the cheaper keys tie.
struct RankKey {
    bool pinned;
    int32_t useCount;
    const std::string* lastUsed;
    const std::string* name;
    size_t index;  // position in the store's order
};

RankKey KeyOf(const AppEntry& e, size_t index) {
    return {e.pinned, e.use_count, &e.last_used_at, &e.name, index};
}

// Steps 1 to 3 of the ranking: <0 when a comes first, >0 when b does, 0 when still tied.
int CompareByUse(const RankKey& a, const RankKey& b) {
    if (a.pinned != b.pinned) return a.pinned ? -1 : 1;
    if (a.useCount != b.useCount) return a.useCount > b.useCount ? -1 : 1;
    if (*a.lastUsed != *b.lastUsed) return *a.lastUsed > *b.lastUsed ? -1 : 1;
    return 0;
}

bool RanksBefore(const RankKey& a, const RankKey& b) {
    if (const int byUse = CompareByUse(a, b)) return byUse < 0;
    return CompareNamesFolded(*a.name, *b.name) < 0;
}

// Copies of the entries in the order of the keys.
std::vector<AppEntry> CopyInOrder(const std::vector<AppEntry>& apps, const std::vector<RankKey>& keys) {
    std::vector<AppEntry> out;
    out.reserve(keys.size());
    for (const RankKey& k : keys) out.push_back(apps[k.index]);
    return out;
}

std::vector<const AppEntry*> PointersInOrder(const std::vector<AppEntry>& apps, const std::vector<RankKey>& keys) {
    std::vector<const AppEntry*> out;
    out.reserve(keys.size());
    for (const RankKey& k : keys) out.push_back(&apps[k.index]);
    return out;
}

bool Matches(const FoldedFinder& finder, const AppEntry& e) {
    return finder.FoundIn(e.name) || finder.FoundIn(e.target) || finder.FoundIn(e.category_name);
}

}  // namespace

bool CompareAppsByRank(const AppEntry& a, const AppEntry& b) {
    return RanksBefore(KeyOf(a, 0), KeyOf(b, 0));
}

wxString NormalizeSearchQuery(const wxString& text) {
    wxString folded;
    folded.reserve(text.length());
    for (wxUniChar c : text) {
        const wxUniChar::value_type v = c.GetValue();
        folded += (v >= 'A' && v <= 'Z') ? wxUniChar(v + ('a' - 'A')) : c;
    }
    folded.Trim(true).Trim(false);
    return folded;
}

std::vector<const AppEntry*> SearchAppEntries(const std::vector<AppEntry>& apps, const wxString& query) {
    const FoldedFinder finder(query.utf8_string());
    // Sort keys rather than whole entries.
    std::vector<RankKey> hits;
    for (size_t i = 0; i < apps.size(); ++i) {
        if (Matches(finder, apps[i])) hits.push_back(KeyOf(apps[i], i));
    }
    std::stable_sort(hits.begin(), hits.end(), RanksBefore);
    return PointersInOrder(apps, hits);
}

std::vector<const AppEntry*> RankAppEntries(const std::vector<AppEntry>& apps) {
    std::vector<RankKey> keys;
    keys.reserve(apps.size());
    for (size_t i = 0; i < apps.size(); ++i) keys.push_back(KeyOf(apps[i], i));
    std::stable_sort(keys.begin(), keys.end(), RanksBefore);
    return PointersInOrder(apps, keys);
}

std::vector<const AppEntry*> FilterRankedEntries(const std::vector<const AppEntry*>& ranked, const wxString& query) {
    // A stable sort keeps ties in store order, so any part of the ranked list is ranked the same
    // way as the part sorted on its own would be.
    const FoldedFinder finder(query.utf8_string());
    std::vector<const AppEntry*> out;
    for (const AppEntry* e : ranked) {
        if (Matches(finder, *e)) out.push_back(e);
    }
    return out;
}

std::vector<AppEntry> FrequentAppEntries(const std::vector<AppEntry>& apps, size_t limit) {
    std::vector<RankKey> used;
    for (size_t i = 0; i < apps.size(); ++i) {
        if (apps[i].use_count > 0) used.push_back(KeyOf(apps[i], i));
    }
    std::stable_sort(used.begin(), used.end(),
                     [](const RankKey& x, const RankKey& y) { return CompareByUse(x, y) < 0; });
    if (used.size() > limit) used.resize(limit);
    return CopyInOrder(apps, used);
}

std::vector<const AppEntry*> CategoryAppEntries(const std::vector<AppEntry>& apps, int64_t categoryId) {
    std::vector<const AppEntry*> out;
    for (const AppEntry& e : apps) {
        if (e.category_id == categoryId) out.push_back(&e);
    }
    std::stable_partition(out.begin(), out.end(), [](const AppEntry* e) { return e->pinned; });
    return out;
}
