#include "ui/notes/note_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <wx/filename.h>

#include "core/plain_text.h"
#include "core/wx_text.h"

wxString NoteRowTitle(const Note& note) {
    wxString title = note.title.empty() ? U("无标题") : OneLine(ShownText(note.title));
    return note.pinned ? U("★ ") + title : title;
}

wxString NotePreview(const std::string& content, size_t maxChars) {
    // The white space that wxString::Trim removes; all of it is ASCII, so the UTF-8 is trimmed
    // and cut before it is converted.
    const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    size_t begin = 0;
    size_t end = content.size();
    while (begin < end && isSpace(content[begin])) ++begin;
    while (end > begin && isSpace(content[end - 1])) --end;
    const auto nextChar = [&](size_t at) {
        ++at;
        while (at < end && (static_cast<unsigned char>(content[at]) & 0xC0) == 0x80) ++at;
        return at;
    };
    size_t cut = begin;
    for (size_t chars = 0; cut < end && chars < maxChars; ++chars) cut = nextChar(cut);
    // A cut part ends in a character other than white space: the toolkit measures white space at
    // the end of a text differently from the same white space inside it.
    while (cut < end && isSpace(content[cut - 1])) cut = nextChar(cut);
    return OneLine(ShownText(content.substr(begin, cut - begin)));
}

wxString NoteRowMeta(const Note& note, size_t maxPreviewChars) {
    wxString meta = U("更新 ") + U(note.updated_at);
    if (!note.tags.empty()) meta += U("  ·  #") + ShownText(note.tags);
    const wxString preview = NotePreview(note.content, maxPreviewChars);
    if (!preview.empty()) meta += U("  ·  ") + preview;
    return meta;
}

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

}  // namespace

bool ShowsExactly(const std::string& text) {
    const size_t n = text.size();
    char32_t cp = 0;
    for (size_t i = 0; i < n;) {
        // ASCII other than NUL is shown as it is, eight bytes at a time; only the rest needs
        // decoding.
        constexpr uint64_t kOnes = 0x0101010101010101ULL;
        constexpr uint64_t kHighBits = 0x8080808080808080ULL;
        if (i + 8 <= n) {
            uint64_t word = 0;
            std::memcpy(&word, text.data() + i, 8);
            if (((word | ((word - kOnes) & ~word)) & kHighBits) == 0) {
                i += 8;
                continue;
            }
        }
        const auto c = static_cast<unsigned char>(text[i]);
        if (c != 0 && c < 0x80) {
            ++i;
            continue;
        }
        if (c == 0) return false;
        const size_t length = DecodeUtf8(text, i, cp);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

wxString ShownText(const std::string& text, bool* exact) {
    if (exact != nullptr) *exact = true;
    if (ShowsExactly(text)) return U(text);
    if (exact != nullptr) *exact = false;
    std::string shown;
    shown.reserve(text.size() + 16);
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        char32_t cp = 0;
        const size_t length = text[i] == '\0' ? 0 : DecodeUtf8(text, i, cp);
        if (length == 0) {
            AppendUtf8(shown, kReplacementCharacter);
            ++i;
            continue;
        }
        shown.append(text, i, length);
        i += length;
    }
    return U(shown);
}

NoteSearchText MakeSearchText(const Note& note) {
    NoteSearchText text;
    text.title = LowerText(note.title);
    text.content = LowerText(note.content);
    text.tags = LowerText(note.tags);
    return text;
}

std::vector<NoteSearchText> MakeSearchTexts(const std::vector<Note>& notes) {
    std::vector<NoteSearchText> texts;
    texts.reserve(notes.size());
    for (const Note& note : notes) texts.push_back(MakeSearchText(note));
    return texts;
}

namespace {

// Calls each(cp) for the code point of every UTF-8 sequence in text; bytes that start none are
// passed over (a query, which is valid UTF-8, cannot match there). False when there were some.
template <typename Each>
bool ForEachCodePoint(const std::string& text, Each each) {
    bool valid = true;
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            each(static_cast<char32_t>(c));
            ++i;
            continue;
        }
        char32_t cp = 0;
        const size_t length = DecodeUtf8(text, i, cp);
        if (length == 0) {
            valid = false;
            ++i;
            continue;
        }
        each(cp);
        i += length;
    }
    return valid;
}

bool HoldsCharacter(const NoteSearchText& text, char32_t cp) {
    if (cp < 0x80) return (text.ascii[cp >> 6] >> (cp & 63)) & 1;
    return std::binary_search(text.otherChars.begin(), text.otherChars.end(), cp);
}

}  // namespace

namespace {

// The end of a step of about maxBytes from `from` in text: past at least one character, and never
// inside a UTF-8 sequence.
size_t StepEnd(const std::string& text, size_t from, size_t maxBytes) {
    const size_t n = text.size();
    size_t end = from + std::min(std::max<size_t>(maxBytes, 1), n - from);
    while (end < n && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    return end;
}

// Adds the characters of bytes from to `to` of part to text's index; bytes that start no UTF-8
// sequence are passed over. Characters past the first 128 are added to otherChars once per call
// (met marks them meanwhile and is cleared again).
void IndexPart(NoteSearchText& text, const std::string& part, size_t from, size_t to) {
    static std::vector<uint64_t> met(0x10000 / 64);
    const size_t othersBefore = text.otherChars.size();
    const auto add = [&](char32_t cp) {
        if (cp >= 0x10000) {
            text.otherChars.push_back(cp);
        } else if (!((met[cp >> 6] >> (cp & 63)) & 1)) {
            met[cp >> 6] |= uint64_t{1} << (cp & 63);
            text.otherChars.push_back(cp);
        }
    };
    const auto* bytes = reinterpret_cast<const unsigned char*>(part.data());
    for (size_t i = from; i < to;) {
        const unsigned c = bytes[i];
        if (c < 0x80) {
            text.ascii[c >> 6] |= uint64_t{1} << (c & 63);
            ++i;
            continue;
        }
        // Most characters of a note that is not ASCII take three bytes (CJK); they are decoded
        // here, the rest (and anything that is not UTF-8) by DecodeUtf8.
        if ((c & 0xF0) == 0xE0 && i + 2 < to && (bytes[i + 1] & 0xC0) == 0x80 && (bytes[i + 2] & 0xC0) == 0x80) {
            const char32_t cp = ((c & 0x0F) << 12) | ((bytes[i + 1] & 0x3F) << 6) | (bytes[i + 2] & 0x3F);
            if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) {
                add(cp);
                i += 3;
                continue;
            }
        }
        char32_t cp = 0;
        const size_t length = DecodeUtf8(part, i, cp);
        if (length == 0) {
            ++i;
            continue;
        }
        add(cp);
        i += length;
    }
    for (size_t k = othersBefore; k < text.otherChars.size(); ++k) {
        const char32_t cp = text.otherChars[k];
        if (cp < 0x10000) met[cp >> 6] &= ~(uint64_t{1} << (cp & 63));
    }
}

}  // namespace

NoteSearchText StartSearchText(const Note& note) {
    NoteSearchText text;
    text.title = LowerText(note.title);
    text.tags = LowerText(note.tags);
    text.made = note.content.empty();
    return text;
}

size_t MakeSearchTextStep(NoteSearchText& text, const std::string& content, size_t maxBytes) {
    if (text.made) return 0;
    const size_t from = text.madeUpTo;
    const size_t end = StepEnd(content, from, maxBytes);
    if (from == 0) text.content.reserve(content.size());
    // A part that is not UTF-8: the whole content goes the way LowerText takes for it.
    if (!AppendLowerText(content, from, end, text.content)) {
        text.content = LowerText(content);
        text.made = true;
        return content.size() - from;
    }
    text.madeUpTo = end;
    text.made = end == content.size();
    return end - from;
}

size_t IndexSearchTextStep(NoteSearchText& text, size_t maxBytes) {
    if (text.indexed) return 0;
    size_t read = 0;
    if (text.indexedUpTo == 0) {
        text.ascii[0] = text.ascii[1] = 0;
        text.otherChars.clear();
        IndexPart(text, text.title, 0, text.title.size());
        IndexPart(text, text.tags, 0, text.tags.size());
        read = text.title.size() + text.tags.size();
    }
    const size_t from = text.indexedUpTo;
    const size_t end = text.content.empty() ? 0 : StepEnd(text.content, from, maxBytes);
    IndexPart(text, text.content, from, end);
    read += end - from;
    std::sort(text.otherChars.begin(), text.otherChars.end());
    text.otherChars.erase(std::unique(text.otherChars.begin(), text.otherChars.end()), text.otherChars.end());
    text.indexedUpTo = end;
    text.indexed = end == text.content.size();
    if (text.indexed) {
        text.otherChars.shrink_to_fit();
        text.indexedUpTo = 0;
    }
    return read;
}

void IndexSearchText(NoteSearchText& text) {
    text.indexed = false;
    text.indexedUpTo = 0;
    IndexSearchTextStep(text, SIZE_MAX);
}

namespace {

// The lower-cased, trimmed query a search looks for.
std::string SearchQuery(const wxString& searchText) {
    wxString trimmed = searchText;
    trimmed.Trim(true).Trim(false);  // lower-casing neither makes nor removes white space
    return LowerText(trimmed.utf8_string());
}

bool NoteHas(const NoteSearchText& text, const std::string& query) {
    if (text.indexed) {
        bool holdsAll = true;
        size_t characters = 0;
        const bool valid = ForEachCodePoint(query, [&](char32_t cp) {
            ++characters;
            if (holdsAll && !HoldsCharacter(text, cp)) holdsAll = false;
        });
        if (!holdsAll) return false;
        if (valid && characters == 1) return true;
    }
    // UTF-8 sequences cannot start inside one another, so bytes match where characters match.
    const auto has = [&](const std::string& in) { return in.find(query) != std::string::npos; };
    return has(text.title) || has(text.content) || has(text.tags);
}

}  // namespace

bool IsEmptySearch(const wxString& searchText) { return SearchQuery(searchText).empty(); }

NoteSearchText SearchTextFor(const Note& note, const wxString& searchText) {
    return IsEmptySearch(searchText) ? StartSearchText(note) : MakeSearchText(note);
}

bool MatchesSearch(const NoteSearchText& text, const wxString& searchText) {
    const std::string query = SearchQuery(searchText);
    return query.empty() || NoteHas(text, query);
}

std::vector<size_t> MatchingNotes(const std::vector<NoteSearchText>& texts, const wxString& searchText) {
    const std::string query = SearchQuery(searchText);
    std::vector<size_t> matches;
    matches.reserve(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        if (query.empty() || NoteHas(texts[i], query)) matches.push_back(i);
    }
    return matches;
}

const std::vector<size_t>& NoteSearch::Match(const std::vector<NoteSearchText>& texts, const wxString& searchText) {
    std::string query = SearchQuery(searchText);
    if (known_ && query == last_.query) return last_.matches;
    constexpr size_t kEarlierKept = 8;
    const auto met = std::find_if(earlier_.begin(), earlier_.end(), [&](const Found& f) { return f.query == query; });
    Found found;
    if (met != earlier_.end()) {
        found = std::move(*met);
        earlier_.erase(met);
    } else if (known_ && query.find(last_.query) != std::string::npos) {
        // A note that holds the new query holds every part of it, the last query too.
        found.matches.reserve(last_.matches.size());
        for (size_t i : last_.matches) {
            if (i < texts.size() && NoteHas(texts[i], query)) found.matches.push_back(i);
        }
    } else {
        found.matches = MatchingNotes(texts, searchText);
    }
    found.query = std::move(query);
    if (known_) earlier_.push_back(std::move(last_));
    if (earlier_.size() > kEarlierKept) earlier_.erase(earlier_.begin());
    last_ = std::move(found);
    known_ = true;
    return last_.matches;
}

void NoteSearch::Forget() {
    known_ = false;
    earlier_.clear();
}

wxString DefaultExportName(const std::string& title) {
    wxString name = U(title);
    // The extension starts at the last dot of the last path component, not at its first character.
    const size_t lastSeparator = name.find_last_of(wxS("/\\"));
    const size_t componentStart = lastSeparator == wxString::npos ? 0 : lastSeparator + 1;
    const size_t dot = name.rfind('.');
    if (dot != wxString::npos && dot > componentStart) name.Truncate(dot);
    for (auto it = name.begin(); it != name.end(); ++it) {
        const wxUniChar c = *it;
        if (c < 32 || wxString(wxS("<>:\"/\\|?*")).Find(c) != wxNOT_FOUND) *it = '_';
    }
    if (name.empty()) name = "note";
    return name + ".md";
}

std::string ExportText(const wxString& path, const std::string& title, const std::string& content) {
    const bool markdown = wxFileName(path).GetExt().Lower() == "md";
    return (markdown ? "# " : "") + title + "\n\n" + content + "\n";
}
