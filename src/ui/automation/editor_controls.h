// Small pieces the rule editor's windows share: a muted label and a field's trimmed text.
#pragma once

#include <wx/string.h>

class wxStaticText;
class wxTextCtrl;
class wxWindow;

// A static text in the muted colour of labels and notes.
wxStaticText* MutedText(wxWindow* parent, const wxString& text);

// The field's text without white space at either end.
wxString TrimmedValue(const wxTextCtrl* field);
