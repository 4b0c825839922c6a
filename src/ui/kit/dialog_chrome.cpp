#include "ui/kit/dialog_chrome.h"

#include <algorithm>

#include <wx/display.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

#include "ui/kit/theme.h"

wxPanel* CreateDialogHeader(wxWindow* parent, const wxString& title, const wxString& hint) {
    auto* header = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE,
                               "panel");
    header->SetBackgroundColour(ThemeBackground);

    auto* titleLabel = new wxStaticText(header, wxID_ANY, wxString());
    titleLabel->SetLabelText(title);
    wxFont titleFont = titleLabel->GetFont();
    titleFont.SetPointSize(titleFont.GetPointSize() + 8);
    titleFont.MakeBold();
    titleLabel->SetFont(titleFont);
    titleLabel->SetForegroundColour(ThemeText);

    auto* hintLabel = new wxStaticText(header, wxID_ANY, wxString());
    hintLabel->SetLabelText(hint);
    hintLabel->SetForegroundColour(ThemeTextMuted);

    auto* texts = new wxBoxSizer(wxVERTICAL);
    texts->Add(titleLabel, 0, wxBOTTOM, header->FromDIP(2));
    texts->Add(hintLabel, 0);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(texts, 1, wxALIGN_CENTER_VERTICAL);
    header->SetSizer(row);
    return header;
}

wxFont SmallerFont(wxFont font) {
    font.SetPointSize(std::max(8, font.GetPointSize() - 1));
    return font;
}

void SizeOnDisplay(wxTopLevelWindow* window, const wxSize& minimumDip, const wxSize& wantedDip) {
    window->SetMinSize(window->FromDIP(minimumDip));
    // wxDisplay(window) falls back on the primary display for a window not yet on screen.
    const wxRect area = wxDisplay(window).GetClientArea();
    const int margin = window->FromDIP(40);
    const wxSize wanted = window->FromDIP(wantedDip);
    window->SetSize(std::min(wanted.x, area.width - margin), std::min(wanted.y, area.height - margin));
    window->CentreOnScreen(wxBOTH);
}
