// Where the notes page's owner-drawn pieces go, in pixels: the note glyph in its client area, the
// version badge and title width of a note row, and the arrow of the list toggle.
#pragma once

#include <array>

#include <wx/gdicmn.h>

#include "ui/kit/dip.h"

struct NoteGlyphGeometry {
    bool empty = true;  // nothing but the background
    wxRect badge;       // the rounded badge; its shadow is the same moved 1 DIP down
    int badgeRadius = 0;
    wxRect page;
    int pageRadius = 0;
    std::array<wxPoint, 3> fold;  // the folded corner's triangle
    int lineWidth = 1;
    std::array<int, 3> lineY{};
    int lineStartX = 0;
    std::array<int, 3> lineEndX{};
};
NoteGlyphGeometry LayOutNoteGlyph(const wxSize& client, const DipFn& dip);

// A pill at the right of a row: its rectangle and where its text starts.
struct RowPill {
    wxRect rect;
    wxPoint text;
};
// The version badge of a note row for a text of the given size, and the title's width limit.
RowPill NoteRowBadge(const wxRect& row, const wxSize& text, const DipFn& dip);
int NoteRowTitleWidth(const wxRect& row, const RowPill& badge, const DipFn& dip);
// The "latest" pill of the first version row.
RowPill VersionRowPill(const wxRect& row, const wxSize& text, const DipFn& dip);

// The three points of the toggle's arrow in rect: pointing right when collapsed, else left.
std::array<wxPoint, 3> ToggleArrow(const wxRect& rect, bool collapsed, const DipFn& dip);
