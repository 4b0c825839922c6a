// Pieces shared by the dialogs with a header and a card: the header with its title and hint,
// the smaller muted font of count lines, and the first size of a dialog on its display.
#pragma once

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxPanel;
class wxTopLevelWindow;
class wxWindow;

// A panel on the window background holding the title (8 points larger, bold) above the hint.
wxPanel* CreateDialogHeader(wxWindow* parent, const wxString& title, const wxString& hint);

// The font one point smaller, but not below 8 points.
wxFont SmallerFont(wxFont font);

// Sets the minimum size, then the wanted size (both DIP) limited to the client area of the
// window's display less 40 DIP each way, and centres the window on the screen.
void SizeOnDisplay(wxTopLevelWindow* window, const wxSize& minimumDip, const wxSize& wantedDip);
