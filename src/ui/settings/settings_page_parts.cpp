/*
 * Creates the muted hint texts and the vertically scrolling page that the settings pages share;
 * the parent window passed in owns what is returned.
 */
#include "ui/settings/settings_page_parts.h"

#include <wx/scrolwin.h>
#include <wx/stattext.h>

#include "ui/kit/theme.h"

wxStaticText* MakeHint(wxWindow* parent, const wxString& text) {
    auto* hint = new wxStaticText(parent, wxID_ANY, text);
    hint->SetForegroundColour(ThemeTextMuted);
    return hint;
}

wxScrolledWindow* MakeScrolledPage(wxWindow* book) {
    auto* page = new wxScrolledWindow(book, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxBORDER_NONE);
    page->SetBackgroundColour(ThemeSurface);
    page->SetScrollRate(0, page->FromDIP(8));
    return page;
}
