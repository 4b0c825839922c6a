// The pieces the notes page's panes are built from: enlarged fonts, coloured labels and the
// small buttons of their headers and footers.
#pragma once

#include <wx/font.h>
#include <wx/string.h>

#include "ui/kit/card_button.h"

class wxColour;
class wxStaticText;
class wxWindow;

namespace note_widgets {

// The font points larger, bold if asked.
wxFont Enlarged(wxFont font, int points, bool bold);

wxStaticText* Label(wxWindow* parent, const wxString& text, const wxColour& colour, long style = 0);

// label and tooltip (may be null) are UTF-8.
CardButton* SmallButton(wxWindow* parent, const char* label, ButtonVariant variant, const char* tooltip);

}  // namespace note_widgets
