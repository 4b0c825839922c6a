// Shortening a text to a width with "..." at its end, as the toolkit does it, with fewer
// measurings: each one lays the text out again, and the first paint of a page measures dozens.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxDC;

// What the toolkit puts where it shortens a text.
extern const char* const kEllipsis;

// True when the toolkit's end ellipsizing leaves text as it is at maxWidth (with or without
// mnemonics), told from one extent, which extent then holds. False also where it cannot tell from
// that (a "&", a tab, a line break or trailing blanks): the text is shortened the usual way then.
bool FitsUnshortened(wxDC& dc, const wxString& text, int maxWidth, wxSize& extent);

// text as the toolkit's end ellipsizing shortens it to maxWidth pixels in dc's font
// (wxControl::Ellipsize, wxELLIPSIZE_END, tabs expanded, no mnemonics), and its extent: the same
// text from the characters' widths and at most one extent of a text that fits, instead of many.
// ellipsisWidth is dc's width of kEllipsis in that font; at 0 or less the text stays whole.
wxString EllipsizeTextEnd(wxDC& dc, const wxString& text, int maxWidth, int ellipsisWidth, wxSize& extent);
