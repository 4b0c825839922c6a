#include "ui/kit/dialog_chrome.h"

#include <algorithm>

#include <wx/display.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

#include "ui/kit/theme.h"

HolderPanel::HolderPanel(wxWindow* parent, long style)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, style, "panel") {
    m_container.DisableSelfFocus();
}

wxPanel* CreateDialogHeader(wxWindow* parent, const wxString& title, const wxString& hint) {
    auto* header = new HolderPanel(parent);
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

namespace {

// The shown top-level window a dialog was opened from, if any.
wxWindow* OwnerOf(const wxTopLevelWindow* window) {
    wxWindow* parent = window->GetParent();
    wxWindow* owner = parent != nullptr ? wxGetTopLevelParent(parent) : nullptr;
    return owner != nullptr && owner->IsShown() ? owner : nullptr;
}

}  // namespace

wxRect OwnerDisplayArea(const wxTopLevelWindow* window) {
    const wxWindow* owner = OwnerOf(window);
    int index = wxNOT_FOUND;
    if (owner != nullptr) {
        index = wxDisplay::GetFromWindow(owner);
        if (index == wxNOT_FOUND) {
            const wxRect rect = owner->GetScreenRect();
            index = wxDisplay::GetFromPoint(rect.GetPosition() + rect.GetSize() / 2);
        }
    }
    if (index == wxNOT_FOUND) index = wxDisplay::GetFromWindow(window);
    return wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
}

wxPoint CentredInside(const wxRect& owner, const wxSize& size, const wxRect& area) {
    const auto place = [](int ownerStart, int ownerLength, int length, int areaStart, int areaLength) {
        const int centred = ownerStart + (ownerLength - length) / 2;
        return std::max(areaStart, std::min(centred, areaStart + areaLength - length));
    };
    return {place(owner.x, owner.width, size.x, area.x, area.width),
            place(owner.y, owner.height, size.y, area.y, area.height)};
}

namespace {

// Where CentreOnOwner put the window and how large it was then, kept for its first show.
struct Placement : wxClientData {
    explicit Placement(const wxRect& rect) : rect(rect) {}
    wxRect rect;
};

// Puts the window at the rectangle it was given. Where the toolkit believes it is there already but
// the window manager placed it elsewhere, a move by a pixel and back makes the toolkit ask again.
void KeepPlacement(wxTopLevelWindow* window, bool force) {
    const auto* placement = dynamic_cast<Placement*>(window->GetClientObject());
    if (placement == nullptr) return;
    if (window->GetSize() != placement->rect.GetSize()) window->SetSize(placement->rect.GetSize());
    if (force && window->GetPosition() == placement->rect.GetPosition())
        window->Move(placement->rect.GetPosition() + wxPoint(1, 0), wxSIZE_ALLOW_MINUS_ONE);
    if (window->GetPosition() != placement->rect.GetPosition())
        window->Move(placement->rect.GetPosition(), wxSIZE_ALLOW_MINUS_ONE);
}

// Under an X11 window manager the first window that GTK maps may lose the position and size it
// was given before (it opens in the screen's corner, at its minimum size), and while it is being
// mapped the positions that the toolkit reports can read (0, 0): once shown, and again when first
// activated (by then the manager has placed it), the window goes back to the rectangle it was given.
void KeepPlacementWhenShown(wxShowEvent& event) {
    event.Skip();
    auto* window = dynamic_cast<wxTopLevelWindow*>(event.GetEventObject());
    if (window == nullptr || !event.IsShown()) return;
    window->Unbind(wxEVT_SHOW, &KeepPlacementWhenShown);
    KeepPlacement(window, false);
}

void KeepPlacementWhenActivated(wxActivateEvent& event) {
    event.Skip();
    auto* window = dynamic_cast<wxTopLevelWindow*>(event.GetEventObject());
    if (window == nullptr || !event.GetActive()) return;
    window->Unbind(wxEVT_ACTIVATE, &KeepPlacementWhenActivated);
    KeepPlacement(window, true);
}

}  // namespace

void CentreOnOwner(wxTopLevelWindow* window) {
    const wxRect area = OwnerDisplayArea(window);
    const wxWindow* owner = OwnerOf(window);
    const wxRect on = owner != nullptr ? owner->GetScreenRect() : area;
    const wxPoint centred = CentredInside(on, window->GetSize(), area);
    window->Move(centred, wxSIZE_ALLOW_MINUS_ONE);
    window->SetClientObject(new Placement(wxRect(centred, window->GetSize())));
    if (window->IsShown()) return;  // a second placement: the handlers below are bound already
    window->Unbind(wxEVT_SHOW, &KeepPlacementWhenShown);
    window->Bind(wxEVT_SHOW, &KeepPlacementWhenShown);
    window->Unbind(wxEVT_ACTIVATE, &KeepPlacementWhenActivated);
    window->Bind(wxEVT_ACTIVATE, &KeepPlacementWhenActivated);
}

void SizeOnDisplay(wxTopLevelWindow* window, const wxSize& minimumDip, const wxSize& wantedDip) {
    window->SetMinSize(window->FromDIP(minimumDip));
    const wxRect area = OwnerDisplayArea(window);
    const int margin = window->FromDIP(40);
    const wxSize wanted = window->FromDIP(wantedDip);
    window->SetSize(std::min(wanted.x, area.width - margin), std::min(wanted.y, area.height - margin));
    CentreOnOwner(window);
}
