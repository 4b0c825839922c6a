#include "ui/kit/ellipsis.h"

#include <wx/control.h>
#include <wx/dc.h>
#include <wx/wxcrt.h>

namespace {

// User texts are drawn as they are: no "&" is taken for a mnemonic.
constexpr int kEllipsizeFlags = wxELLIPSIZE_FLAGS_EXPAND_TABS;

// Whether text probably fits in maxWidth: judged from the width of a dot, a Latin letter taken
// as two dots and a wide one as three. It only decides which measuring comes first.
bool LikelyFits(const wxString& text, int maxWidth, int ellipsisWidth) {
    long estimate = 0;
    for (const wxUniChar c : text) estimate += c.GetValue() < 0x1100 ? 2 : 3;
    return estimate * ellipsisWidth / 3 <= maxWidth;
}

}  // namespace

const char* const kEllipsis = "...";

// A text's characters' widths, rounded each, never add up to more than its extent: a text whose
// extent fits is left whole by the toolkit.
bool FitsUnshortened(wxDC& dc, const wxString& text, int maxWidth, wxSize& extent) {
    if (maxWidth <= 0 || text.find_first_of("&\t\n") != wxString::npos) return false;
    if (!text.empty() && wxIsspace(text.Last())) return false;
    extent = dc.GetTextExtent(text);
    return extent.x <= maxWidth;
}

wxString EllipsizeTextEnd(wxDC& dc, const wxString& text, int maxWidth, int ellipsisWidth, wxSize& extent) {
    // A DC that cannot measure (no usable font) shows the text whole.
    if (ellipsisWidth <= 0) {
        extent = dc.GetTextExtent(text);
        return text;
    }
    if (text.find('\n') != wxString::npos) {  // lines are shortened one by one: rare, left to the toolkit
        const wxString cut = wxControl::Ellipsize(text, dc, wxELLIPSIZE_END, maxWidth, kEllipsizeFlags);
        extent = dc.GetTextExtent(cut);
        return cut;
    }
    // The toolkit's steps for one line: tabs become six spaces, trailing blanks go, then characters
    // come off the end until the rest with "..." fits, judged first by the characters' widths and
    // then by measuring the shortened text itself.
    wxString line;
    line.reserve(text.length());
    for (const wxUniChar c : text) {
        if (c == '\t') line += "      ";
        else line += c;
    }
    line.Trim();
    const auto whole = [&]() -> wxString {
        extent = dc.GetTextExtent(line);
        return line;
    };
    if (maxWidth <= 0) {
        extent = dc.GetTextExtent(wxString());
        return wxString();
    }
    if (LikelyFits(line, maxWidth, ellipsisWidth)) {
        const wxSize size = dc.GetTextExtent(line);
        if (size.x <= maxWidth) {
            extent = size;
            return line;
        }
    }
    const size_t length = line.length();
    wxArrayInt widths;  // widths[i]: the first i + 1 characters
    if (length <= 1 || !dc.GetPartialTextExtents(line, widths) || widths.size() != length) return whole();
    if (widths.Last() <= maxWidth) return whole();
    for (size_t kept = length - 1; kept > 0; --kept) {
        if (ellipsisWidth + widths[kept - 1] > maxWidth) continue;
        const wxString cut = line.Left(kept) + kEllipsis;
        const wxSize size = dc.GetTextExtent(cut);
        if (size.x <= maxWidth) {
            extent = size;
            return cut;
        }
    }
    const wxString first = line.Left(1) + kEllipsis;  // at least one character stays
    extent = dc.GetTextExtent(first);
    return first;
}
