/*
 * Builds the sidebar's buttons and passes their clicks on to the owner's callbacks. The
 * constructor makes one button per workspace and writes it into that workspace's row, through
 * which MainFrame later marks the active one. Only the pin keeps state here: TogglePin flips it,
 * updates the button and then tells the owner. Height works out from the finished sizers how tall
 * the window must be for the workspace buttons to fit without scrolling.
 */
#include "ui/main/main_sidebar.h"

#include <algorithm>
#include <string>
#include <utility>

#include <wx/scrolwin.h>
#include <wx/sizer.h>

#include "core/wx_text.h"
#include "platform/system_name.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/theme.h"
#include "ui/main/nav_button.h"

namespace {

// The parent window owns the button. A null tooltip is allowed and leaves the button without one.
NavButton* AddNavButton(wxWindow* parent, wxSizer* sizer, const char* label, NavButtonKind kind, const char* tooltip) {
    auto* button = new NavButton(parent, U(label), kind);
    if (tooltip) button->SetToolTip(U(tooltip));
    sizer->Add(button, 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, parent->FromDIP(4));
    return button;
}

}  // namespace

MainSidebar::MainSidebar(wxWindow* card, std::vector<Workspace>& workspaces, Host host)
    : card(card), host(std::move(host)) {
    // The workspace buttons scroll when the window is low; the others stay below.
    auto* sidebarSizer = new wxBoxSizer(wxVERTICAL);
    navArea =
        new wxScrolledWindow(card, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxBORDER_NONE, "panel");
    navArea->SetBackgroundColour(ThemeSurface);
    navArea->SetScrollRate(0, card->FromDIP(8));
    navArea->ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_DEFAULT);
    // A low minimum lets this area shrink and scroll when the window is low; Height adds back what
    // the minimum hides.
    navArea->SetMinSize(wxSize(-1, card->FromDIP(60)));
    sidebarSizer->Add(navArea, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, card->FromDIP(8));
    auto* navSizer = new wxBoxSizer(wxVERTICAL);
    for (size_t i = 0; i < workspaces.size(); ++i) {
        Workspace& w = workspaces[i];
        w.button = AddNavButton(navArea, navSizer, w.label, w.navKind, w.tooltip);
        // Captures the index, not the row. this->host is spelled out because plain host would name
        // the constructor's parameter, which has already been moved from.
        w.button->SetOnClick([this, i] { this->host.showWorkspace(i); });
    }
    navArea->SetSizer(navSizer);
    navArea->FitInside();

    // The lower group sits on the card itself: a panel of its own kept stale pixels under wine
    // when the layout moved it.
    auto* bottomSizer = new wxBoxSizer(wxVERTICAL);
    sidebarSizer->Add(bottomSizer, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, card->FromDIP(8));
    wxPanel* divider = new HolderPanel(card);
    divider->SetBackgroundColour(ThemeBorder);
    divider->SetMinSize(wxSize(-1, card->FromDIP(1)));
    bottomSizer->Add(divider, 0, wxEXPAND | wxALL, card->FromDIP(8));
    const std::string menuTip = "添加应用、从" + platform::AppMenuName() + "导入、批量管理应用";
    menuButton = AddNavButton(card, bottomSizer, "菜单", NavButtonKind::Menu, menuTip.c_str());
    pinButton = AddNavButton(card, bottomSizer, "置顶", NavButtonKind::Pin, "让主窗口始终显示在最上层");
    settingsButton = AddNavButton(card, bottomSizer, "设置", NavButtonKind::Settings, "打开设置");
    card->SetSizer(sidebarSizer);

    // A starting state only; SwitchWorkspace sets all the buttons again.
    if (!workspaces.empty()) workspaces.front().button->SetActive(true);
    menuButton->SetOnClick([this] { this->host.showAppMenu(); });
    pinButton->SetOnClick([this] { TogglePin(); });
    settingsButton->SetOnClick([this] { this->host.showSettings(); });
}

// The card's minimum counts the scrolling area only at its own minimum, so the hidden rest is
// added. With a card minimum of 250, buttons needing 200 and an area minimum of 60, at 100%
// scaling: 250 + 140 + 20 = 410. Gives 0 when a sizer is not there yet.
int MainSidebar::Height() const {
    if (!card->GetSizer() || !navArea->GetSizer()) return 0;
    const int navContent = navArea->GetSizer()->GetMinSize().y;
    return card->GetSizer()->GetMinSize().y + std::max(0, navContent - navArea->GetMinSize().y) + 2 * card->FromDIP(10);
}

void MainSidebar::TogglePin() {
    pinned = !pinned;
    pinButton->SetActive(pinned);
    // The tooltip names what the next click will do, not the current state.
    pinButton->SetToolTip(U(pinned ? "取消主窗口置顶" : "让主窗口始终显示在最上层"));
    host.keepOnTop(pinned);
}
