// The note list of the notes page: two-line cards with the title and version badge above a muted
// line with the update time, the tags and a preview. It only shows the notes it is given.
#pragma once

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <vector>

#include <wx/control.h>
#include <wx/font.h>
#include <wx/string.h>

#include "store/note.h"
#include "ui/kit/row_list_box.h"

class wxDC;
class wxDPIChangedEvent;

// How the rows' texts are ellipsized: a note's "&" is a character like any other, never a
// mnemonic (the toolkit's default would drop it, and one at the end of a cut asserts).
inline constexpr int kRowEllipsizeFlags = wxELLIPSIZE_FLAGS_EXPAND_TABS;

// The end-ellipsized forms of texts at their widths in one font, kept so that a row drawn again
// (after a keystroke that keeps it, a hover, a scroll back) measures nothing. Bounded: it starts
// afresh past a few thousand texts.
class FittedTexts {
public:
    // What wxControl::Ellipsize gives for text at width in dc's font (which must be this cache's)
    // with kRowEllipsizeFlags.
    wxString Fit(const wxString& text, const wxDC& dc, int width);
    void Clear() { fitted_.clear(); }
    size_t Size() const { return fitted_.size(); }
    // Past this many texts the cache starts afresh.
    static constexpr size_t kMaxTexts = 4096;

private:
    struct Key {
        int width;
        wxString text;
        bool operator==(const Key& other) const { return width == other.width && text == other.text; }
    };
    struct KeyHash {
        size_t operator()(const Key& key) const {
            return std::hash<wxString>()(key.text) * 31 + static_cast<size_t>(key.width);
        }
    };
    std::unordered_map<Key, wxString, KeyHash> fitted_;
};

class NoteListBox : public RowListBox {
public:
    explicit NoteListBox(wxWindow* parent);
    ~NoteListBox() override;

    // Shows notes[rows[0]], notes[rows[1]], ...: the notes stay where they are, so they must be
    // given again once they change. The caller selects again; no selection event is sent.
    void SetRows(const std::vector<Note>& notes, std::vector<size_t> rows);
    // The note row n shows.
    const Note& RowNote(size_t n) const { return (*notes_)[rows_[n]]; }
    // Fits the texts of notes[begin..end) as rows of the list's present width draw them (in the
    // rows' fonts, measured in a DC of the list), so that a row of one of them later draws without
    // measuring.
    void PrepareRows(const std::vector<Note>& notes, size_t begin, size_t end);
    // A row keeps one title and mostly one cut of its preview: the rows prepared fill half
    // the caches at most, which leaves room for the rows drawn meanwhile.
    static constexpr size_t kMaxPreparedRows = FittedTexts::kMaxTexts / 2;
    // How many texts are kept fitted, for tests.
    size_t FittedCount() const { return titles_.Size() + metas_.Size(); }

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
    wxCoord OnMeasureItem(size_t n) const override;

private:
    // What a row draws over its background.
    struct RowTexts {
        wxString badge, title, meta;
    };
    // The texts of note in a row of width; leaves dc's font changed.
    RowTexts TextsOf(const Note& note, wxDC& dc, int width) const;
    void OnDpiChanged(wxDPIChangedEvent& event);

    const std::vector<Note>* notes_ = nullptr;
    std::vector<size_t> rows_;
    wxFont titleFont_;
    wxFont metaFont_;
    wxFont badgeFont_;
    mutable FittedTexts titles_;
    mutable FittedTexts metas_;
    mutable std::unordered_map<wxString, wxSize> badgeExtents_;
};

// The meta line of a row shortened to width in dc's font with the toolkit's end ellipsis, as for
// the whole content, without measuring all of a long one (fit gives the ellipsized form of a text).
wxString FittedRowMeta(const Note& note, const wxDC& dc, int width);
wxString FittedRowMeta(const Note& note, int width, const std::function<wxString(const wxString&)>& fit);
