// The note list of the notes page: two-line cards with the title and version badge above a muted
// line with the update time, the tags and a preview. It only shows the notes it is given.
#pragma once

#include <vector>

#include <wx/font.h>
#include <wx/string.h>

#include "store/note.h"
#include "ui/kit/row_list_box.h"

class wxDC;

class NoteListBox : public RowListBox {
public:
    explicit NoteListBox(wxWindow* parent);
    ~NoteListBox() override;

    // Replaces the rows; the caller selects again, no selection event is sent.
    void SetNotes(std::vector<Note> notes);
    const std::vector<Note>& Notes() const { return notes_; }
    // Replaces row n's note, which keeps its place, and draws that row again.
    void SetNote(size_t n, Note note);

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
    wxCoord OnMeasureItem(size_t n) const override;

private:
    std::vector<Note> notes_;
    wxFont titleFont_;
    wxFont metaFont_;
    wxFont badgeFont_;
};

// The meta line of a row shortened to width in dc's font with the toolkit's end ellipsis, as for
// the whole content, without measuring all of a long one.
wxString FittedRowMeta(const Note& note, wxDC& dc, int width);

