#include "ui/kit/focus_stops.h"

#include <wx/event.h>

bool KeyboardFocusWhile(bool focusable) {
#ifdef __WXGTK__
    (void)focusable;
    return true;
#else
    return focusable;
#endif
}

Decoration::Decoration(wxWindow* parent, const wxColour& colour)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE) {
    SetBackgroundColour(colour);
}

Decoration::~Decoration() = default;

FocusBook::FocusBook(wxWindow* parent)
    : wxSimplebook(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE) {
    Bind(wxEVT_NAVIGATION_KEY, &FocusBook::OnNavigationKey, this);
}

FocusBook::~FocusBook() = default;

bool FocusBook::AcceptsFocusRecursively() const {
    const wxWindow* page = GetCurrentPage();
    return page && page->CanAcceptFocus();
}

bool FocusBook::AcceptsFocusFromKeyboard() const {
    const wxWindow* page = GetCurrentPage();
    return KeyboardFocusWhile(page && page->CanAcceptFocusFromKeyboard());
}

// Where the toolkit moves the focus itself (Windows): a Tab from the parent's side goes on into
// the page shown, one from inside the page goes on to the parent, as from the book.
void FocusBook::OnNavigationKey(wxNavigationKeyEvent& event) {
    wxWindow* page = GetCurrentPage();
    wxWindow* parent = GetParent();
    if (event.IsWindowChange() || !parent) {
        event.Skip();
        return;
    }
    if (event.GetEventObject() == parent) {
        if (!page || !page->CanAcceptFocusFromKeyboard()) {
            event.Skip();
            return;
        }
        event.SetEventObject(this);  // the page starts at its first or last stop
        if (!page->GetEventHandler()->ProcessEvent(event)) page->SetFocusFromKbd();
        return;
    }
    event.SetCurrentFocus(this);
    if (!parent->GetEventHandler()->ProcessEvent(event)) event.Skip();
}
