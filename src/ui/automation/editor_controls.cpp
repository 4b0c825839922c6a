/*
 * Makes the muted labels and reads trimmed text for the editor's windows; trimming works on a
 * copy, so the field keeps what was typed.
 */
#include "ui/automation/editor_controls.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ui/kit/theme.h"

wxStaticText* MutedText(wxWindow* parent, const wxString& text) {
    auto* label = new wxStaticText(parent, wxID_ANY, text);
    label->SetForegroundColour(ThemeTextMuted);
    return label;
}

wxString TrimmedValue(const wxTextCtrl* field) {
    wxString text = field->GetValue();
    text.Trim(true).Trim(false);
    return text;
}
