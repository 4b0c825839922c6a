/*
 * Computes positions in pixels from sizes the caller has measured, and draws nothing. The glyph
 * scales with its client area: but for the badge's inset, its lengths are fractions of the shorter
 * side. The row pills and the toggle arrow are sized in DIPs through dip instead, the pills placed
 * from the row's right edge and the arrow around the centre of its rectangle. A row's title width
 * follows from its badge, so the badge is laid out first.
 */
#include "ui/notes/note_geometry.h"

#include <algorithm>

namespace {

// Rounds halves up for values from 0 on only: the cast cuts toward zero, so -1.2 would give 0, not
// -1.
int Round(double v) { return static_cast<int>(v + 0.5); }

}  // namespace

NoteGlyphGeometry LayOutNoteGlyph(const wxSize& client, const DipFn& dip) {
    NoteGlyphGeometry g;
    const int s = std::min(client.x, client.y);
    if (s <= 0) return g;
    g.empty = false;
    const int x0 = (client.x - s) / 2;
    const int y0 = (client.y - s) / 2;
    g.badge = wxRect(x0, y0, s, s).Deflate(dip(1));
    g.badgeRadius = Round(0.28 * s);
    g.page = wxRect(x0 + Round(0.27 * s), y0 + Round(0.2 * s), Round(0.46 * s), Round(0.6 * s));
    g.pageRadius = Round(0.08 * s);
    const int f = Round(0.12 * s);
    // The last pixel column inside the page, not the one after it.
    const int right = g.page.x + g.page.width - 1;
    g.fold = {wxPoint(right - f, g.page.y), wxPoint(right, g.page.y), wxPoint(right, g.page.y + f)};
    const int width = Round(0.045 * s);
    g.lineWidth = width < 2 ? 1 : width;
    const int m = Round(0.1 * s);
    g.lineStartX = g.page.x + m;
    const int xe = right - m;
    const int length = xe - g.lineStartX;
    for (int i = 0; i < 3; ++i) {
        g.lineY[i] = g.page.y + Round((0.27 + 0.14 * i) * s);
        // The third line is a third shorter: with s at 100 the lines start at 37 and end at 62,
        // the third at 37 + 50 / 3 = 53.
        g.lineEndX[i] = i == 2 ? g.lineStartX + (2 * length) / 3 : xe;
    }
    return g;
}

RowPill NoteRowBadge(const wxRect& row, const wxSize& text, const DipFn& dip) {
    const int right = row.x + row.width - 1;
    const int width = text.x + dip(16);
    const int height = dip(22);
    const int x = right - dip(17) - width;
    const int y = row.y + dip(13);
    return {wxRect(x, y, width, height), wxPoint(x + dip(8), y + (height - text.y) / 2)};
}

int NoteRowTitleWidth(const wxRect& row, const RowPill& badge, const DipFn& dip) {
    // At one pixel per DIP, a badge at 246 in a row at 0 leaves 246 - 18 - 8 = 220; the floor
    // keeps the width positive in a very narrow row.
    return std::max(dip(20), badge.rect.x - (row.x + dip(18)) - dip(8));
}

RowPill VersionRowPill(const wxRect& row, const wxSize& text, const DipFn& dip) {
    const int right = row.x + row.width - 1;
    const int width = text.x + dip(14);
    const int height = dip(18);
    const int x = right - dip(14) - width;
    const int y = row.y + dip(9) - dip(1);
    return {wxRect(x, y, width, height), wxPoint(x + dip(14) / 2, y + (height - text.y) / 2)};
}

std::array<wxPoint, 3> ToggleArrow(const wxRect& rect, bool collapsed, const DipFn& dip) {
    const int d = dip(3);
    const int cx = rect.x + rect.width / 2;
    const int cy = rect.y + rect.height / 2;
    if (collapsed) return {wxPoint(cx - d, cy - d), wxPoint(cx + d, cy), wxPoint(cx - d, cy + d)};
    return {wxPoint(cx + d, cy - d), wxPoint(cx - d, cy), wxPoint(cx + d, cy + d)};
}
