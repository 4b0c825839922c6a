// The frame the run history, batch and import preview dialogs share: the header with title and
// subtitle above a card that holds the dialog's list and, at the bottom, a row of a status text
// followed by the buttons.
#pragma once

#include <initializer_list>
#include <utility>

#include <wx/colour.h>
#include <wx/defs.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "ui/kit/button_metrics.h"

// Failed runs and name conflicts; not one of the theme colours.
inline const wxColour kErrorRed(192, 57, 43);

class CardButton;
class CardPanel;
class wxBoxSizer;
class wxDialog;
class wxListCtrl;
class wxPanel;
class wxStaticText;
class wxWindow;

class RuleDialogFrame {
public:
    // Sets the dialog's icons and background and builds the header and the empty card.
    RuleDialogFrame(wxDialog* dialog, const wxString& title, const wxString& subtitle);

    CardPanel* Card() const { return card; }
    // Adds control to the card: it takes the free height, 14 DIP from the card's top and sides.
    void AddMain(wxWindow* control);
    // A report list on the card's surface with left-aligned columns (title, width in DIP).
    wxListCtrl* AddReportList(std::initializer_list<std::pair<const char*, int>> columns);
    // A horizontal row with 14 DIP at top, left and right (bottom: also at the bottom).
    wxBoxSizer* AddRow(bool bottom);
    // The bottom row's status text, muted, one point smaller when smaller is set.
    wxStaticText* AddStatus(wxBoxSizer* row, bool smaller);
    // A normal-size button without a glyph; gap is its border to the right in DIP.
    CardButton* AddButton(wxBoxSizer* row, const char* label, ButtonVariant variant, int gap, int id = wxID_ANY);
    // Lays the header and card into the dialog, sizes it within its display and centres it.
    void Finish(const wxSize& minimumDip, const wxSize& wantedDip);

private:
    wxDialog* dialog;
    wxPanel* header;
    CardPanel* card;
    wxBoxSizer* cardSizer;
};
