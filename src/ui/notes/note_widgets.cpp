/*
 * Creates the fonts, labels and small buttons that several panes share; each control is made as a
 * child of the given parent, which destroys it.
 */
#include "ui/notes/note_widgets.h"

#include <wx/stattext.h>

#include "core/wx_text.h"

namespace note_widgets {

// Works on its own copy, adding points to the size: 9 with 2 gives 11.
wxFont Enlarged(wxFont font, int points, bool bold) {
    font.SetPointSize(font.GetPointSize() + points);
    if (bold) font.SetWeight(wxFONTWEIGHT_BOLD);
    return font;
}

wxStaticText* Label(wxWindow* parent, const wxString& text, const wxColour& colour, long style) {
    auto* label = new wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, style);
    label->SetForegroundColour(colour);
    return label;
}

CardButton* SmallButton(wxWindow* parent, const char* label, ButtonVariant variant, const char* tooltip) {
    auto* button = new CardButton(parent, wxID_ANY, U(label), variant, ButtonSize::Small, ButtonGlyph::None);
    if (tooltip) button->SetToolTip(U(tooltip));
    return button;
}

}  // namespace note_widgets
