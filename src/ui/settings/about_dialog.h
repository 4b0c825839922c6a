// The "关于" box: icon, name, version, a sentence about the program, a card of facts with the
// home-page link, and a close button. Reads nothing and returns nothing.
#pragma once

#include <wx/dialog.h>

class wxFlexGridSizer;
class wxWindow;

// The program's version, its one-sentence description and its home page.
wxString AppVersionText();
wxString AppDescriptionText();
wxString HomePageUrl();

class AboutDialog : public wxDialog {
public:
    // parent may be null (the main window is hidden): the box is then centred on the screen.
    explicit AboutDialog(wxWindow* parent);
    ~AboutDialog() override;

private:
    void AddInfoRow(wxWindow* card, wxFlexGridSizer* grid, const wxString& label, const wxString& value);
};
