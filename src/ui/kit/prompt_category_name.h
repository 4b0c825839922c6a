// The category-name prompt of the main window's category menu and of the settings dialog.
#pragma once

#include <wx/string.h>

class wxWindow;

// Asks for a category name. True when the user confirmed, with result set to the text trimmed of
// spaces, tabs and line breaks at both ends (it may be empty); false when cancelled, result unchanged.
bool PromptCategoryName(wxWindow* parent, const wxString& caption, const wxString& initial, wxString& result);
