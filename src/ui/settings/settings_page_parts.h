// Small pieces the settings pages share: muted hint texts and the scrolled page body.
#pragma once

#include <wx/string.h>

class wxScrolledWindow;
class wxStaticText;
class wxWindow;

// A static text in the muted colour.
wxStaticText* MakeHint(wxWindow* parent, const wxString& text);
// A borderless page that scrolls vertically only, 8 DIP a step.
wxScrolledWindow* MakeScrolledPage(wxWindow* book);
