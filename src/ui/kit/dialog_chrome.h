// Pieces shared by the dialogs with a header and a card: the header with its title and hint,
// the smaller muted font of count lines, and the first size of a dialog on its display.
#pragma once

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/panel.h>
#include <wx/string.h>

class wxTopLevelWindow;
class wxWindow;

// A panel that only holds other windows: Tab goes to its children and never stops at the panel
// itself, which would show no focus (a header of texts, the host of a form without fields).
class HolderPanel : public wxPanel {
public:
    explicit HolderPanel(wxWindow* parent, long style = wxTAB_TRAVERSAL | wxBORDER_NONE);
};

// A panel on the window background holding the title (8 points larger, bold) above the hint.
wxPanel* CreateDialogHeader(wxWindow* parent, const wxString& title, const wxString& hint);

// The font one point smaller, but not below 8 points.
wxFont SmallerFont(wxFont font);

// Sets the minimum size, then the wanted size (both DIP) limited to the client area of the
// display that shows the window it came from less 40 DIP each way, and centres it on that window.
void SizeOnDisplay(wxTopLevelWindow* window, const wxSize& minimumDip, const wxSize& wantedDip);

// The client area of the display that shows the window a dialog came from (its parent's top-level
// window, while that is shown), else of the dialog's own display, else of the primary one.
wxRect OwnerDisplayArea(const wxTopLevelWindow* window);

// Centres a dialog on the window it came from (its parent's top-level window, while that is
// shown), moved as far as needed to lie inside that window's display; without one, on the display.
void CentreOnOwner(wxTopLevelWindow* window);

// Where a window of this size goes when centred on owner and then moved inside area (its top-left
// corner at the area's when it is larger than the area).
wxPoint CentredInside(const wxRect& owner, const wxSize& size, const wxRect& area);
