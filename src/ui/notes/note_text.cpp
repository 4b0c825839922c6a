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
    return {LowerText(note.title), LowerText(note.content), LowerText(note.tags)};
}

std::vector<NoteSearchText> MakeSearchTexts(const std::vector<Note>& notes) {
    std::vector<NoteSearchText> texts;
    texts.reserve(notes.size());
    for (const Note& note : notes) texts.push_back(MakeSearchText(note));
    return texts;
}

namespace {

// The lower-cased, trimmed query a search looks for.
std::string SearchQuery(const wxString& searchText) {
    wxString trimmed = searchText;
    trimmed.Trim(true).Trim(false);  // lower-casing neither makes nor removes white space
    return LowerText(trimmed.utf8_string());
}

bool NoteHas(const NoteSearchText& text, const std::string& query) {
    // UTF-8 sequences cannot start inside one another, so bytes match where characters match.
    const auto has = [&](const std::string& in) { return in.find(query) != std::string::npos; };
    return has(text.title) || has(text.content) || has(text.tags);
}

}  // namespace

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
