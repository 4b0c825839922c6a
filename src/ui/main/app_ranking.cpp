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

// Whether the haystack, ASCII-folded, contains the needle (already folded). A byte-wise match of
// valid UTF-8 is a match of whole characters.
bool ContainsFolded(const std::string& haystack, const std::string& needle) {
    if (needle.empty()) return true;
    if (needle.size() > haystack.size()) return false;
    const auto equal = [](char h, char n) {
        return FoldAscii(static_cast<unsigned char>(h)) == static_cast<unsigned char>(n);
    };
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(), equal) !=
           haystack.end();
}

// Steps 1 to 3 of the ranking: <0 when a comes first, >0 when b does, 0 when still tied.
int CompareByUse(const AppEntry& a, const AppEntry& b) {
    if (a.pinned != b.pinned) return a.pinned ? -1 : 1;
    if (a.use_count != b.use_count) return a.use_count > b.use_count ? -1 : 1;
    if (a.last_used_at != b.last_used_at) return a.last_used_at > b.last_used_at ? -1 : 1;
    return 0;
}

std::vector<AppEntry> CopyInOrder(const std::vector<AppEntry>& apps, const std::vector<size_t>& order) {
    std::vector<AppEntry> out;
    out.reserve(order.size());
    for (size_t i : order) out.push_back(apps[i]);
    return out;
}

}  // namespace

bool CompareAppsByRank(const AppEntry& a, const AppEntry& b) {
    if (const int byUse = CompareByUse(a, b)) return byUse < 0;
    return CompareNamesFolded(a.name, b.name) < 0;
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

std::vector<AppEntry> SearchAppEntries(const std::vector<AppEntry>& apps, const wxString& query) {
    const std::string needle = query.utf8_string();
    // Sort positions rather than whole entries, and copy only the results.
    std::vector<size_t> hits;
    for (size_t i = 0; i < apps.size(); ++i) {
        const AppEntry& e = apps[i];
        if (ContainsFolded(e.name, needle) || ContainsFolded(e.target, needle) ||
            ContainsFolded(e.category_name, needle)) {
            hits.push_back(i);
        }
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [&apps](size_t x, size_t y) { return CompareAppsByRank(apps[x], apps[y]); });
    return CopyInOrder(apps, hits);
}

std::vector<AppEntry> FrequentAppEntries(const std::vector<AppEntry>& apps, size_t limit) {
    std::vector<size_t> used;
    for (size_t i = 0; i < apps.size(); ++i) {
        if (apps[i].use_count > 0) used.push_back(i);
    }
    std::stable_sort(used.begin(), used.end(),
                     [&apps](size_t x, size_t y) { return CompareByUse(apps[x], apps[y]) < 0; });
    if (used.size() > limit) used.resize(limit);
    return CopyInOrder(apps, used);
}

std::vector<AppEntry> CategoryAppEntries(const std::vector<AppEntry>& apps, int64_t categoryId) {
    std::vector<AppEntry> out;
    for (const AppEntry& e : apps) {
        if (e.category_id == categoryId) out.push_back(e);
    }
    std::stable_partition(out.begin(), out.end(), [](const AppEntry& e) { return e.pinned; });
    return out;
}
