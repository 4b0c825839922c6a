// Windows that decide where Tab stops: a book that is no stop of its own but passes Tab into its
// page and on from it, a report list that is a stop only while it shows rows, and the answer that
// a window whose focus comes and goes with its content gives the toolkit.
#pragma once

#include <wx/listctrl.h>
#include <wx/simplebook.h>
#include <wx/window.h>

class wxNavigationKeyEvent;

// Answers AcceptsFocusFromKeyboard for a window that takes the focus only while focusable says
// so and calls SetCanFocus whenever that changes. GTK asks once, when it lays out a parent's
// focus order (and, told no while the window is made, keeps the keyboard out of it for good);
// it then follows SetCanFocus. Windows asks at every Tab.
bool KeyboardFocusWhile(bool focusable);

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
    // Never focusable itself: the toolkit would make it so whenever none of its pages is.
    void SetCanFocus(bool) override { wxSimplebook::SetCanFocus(false); }

protected:
    void DoShowPage(wxWindow* page, bool show) override;

private:
    void OnNavigationKey(wxNavigationKeyEvent& event);
};

// A report list that Tab passes by while it has no rows. With the focus it shows it on a row:
// Windows draws the focus only around the focused row, and a list without one would look the
// same focused or not, so the first row takes it when none has it; on GTK the list draws the
// mark itself.
class ReportList : public wxListCtrl {
public:
    ReportList(wxWindow* parent, long style, const wxSize& size = wxDefaultSize);
    ~ReportList() override;

    bool AcceptsFocus() const override { return GetItemCount() > 0 && wxListCtrl::AcceptsFocus(); }
    bool AcceptsFocusFromKeyboard() const override { return KeyboardFocusWhile(AcceptsFocus()); }

private:
    void OnRowsChanged(wxListEvent& event);
    void RowsChanged();
    void RowsSettled();
#ifdef __WXGTK__
    wxWindow* RowsWindow() const;
#endif
};
