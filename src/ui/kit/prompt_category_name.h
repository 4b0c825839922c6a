// The category-name prompt of the main window's category menu and of the settings dialog.
#pragma once

#include <functional>
#include <optional>

#include <wx/string.h>

class wxWindow;

// Why a name was not taken: the box shown over the prompt, which then stays open with the text.
struct CategoryNameRefusal {
    wxString message;
    wxString caption;
    long icon = 0;  // wxICON_WARNING or wxICON_ERROR
};

// Takes the name (trimmed of spaces, tabs and line breaks at both ends; it may be empty): stores
// it, or says why not.
using CategoryNameTake = std::function<std::optional<CategoryNameRefusal>(const wxString& name)>;

// Asks for a category name until take takes one (true) or the user cancels (false). A refused
// name stays in the prompt, selected, for the user to correct.
bool PromptCategoryName(wxWindow* parent, const wxString& caption, const wxString& initial,
                        const CategoryNameTake& take);
