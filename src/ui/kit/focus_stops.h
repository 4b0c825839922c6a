// Windows that decide where Tab stops: a plain coloured window that is never a stop, a book
// that is no stop of its own but passes Tab into its page and on from it, and the answer that a
// window whose focus comes and goes with its content gives the toolkit.
#pragma once

#include <wx/simplebook.h>
#include <wx/window.h>

class wxNavigationKeyEvent;

// Answers AcceptsFocusFromKeyboard for a window that takes the focus only while focusable says
// so and calls SetCanFocus whenever that changes. GTK asks once, when it lays out a parent's
// focus order (and, told no while the window is made, keeps the keyboard out of it for good);
// it then follows SetCanFocus. Windows asks at every Tab.
bool KeyboardFocusWhile(bool focusable);

// A window that only shows its colour (a divider line): an empty panel would be a Tab stop that
// shows nothing.
class Decoration : public wxWindow {
public:
    Decoration(wxWindow* parent, const wxColour& colour);
    ~Decoration() override;
    bool AcceptsFocus() const override { return false; }
};

// A book of pages without tabs that never holds the focus itself: Tab goes into the page shown
// (its first or last stop, by direction) and on out of it, as with a panel, and passes the book
// by while that page takes no focus.
class FocusBook : public wxSimplebook {
public:
    explicit FocusBook(wxWindow* parent);
    ~FocusBook() override;

    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusRecursively() const override;
    bool AcceptsFocusFromKeyboard() const override;

private:
    void OnNavigationKey(wxNavigationKeyEvent& event);
};
