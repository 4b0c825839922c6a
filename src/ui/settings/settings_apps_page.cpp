/*
 * Builds the settings page for tile size, launch click and categories, and hands back the first
 * two on request. The controls hold the state: the constructor sets them from its arguments and
 * the getters read them live, so nothing is stored here when the user changes a value. The windows
 * belong to their wxWidgets parents, while the category section is owned by this object.
 */
#include "ui/settings/settings_apps_page.h"

#include <algorithm>

#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "core/wx_text.h"
#include "ui/settings/settings_page_parts.h"

namespace {

// In DIP. The slider's limits and the clamp in GetTileSize both use this range, and the hint text
// on the page repeats it as literal numbers.
constexpr int kMinTileSize = 32;
constexpr int kMaxTileSize = 180;

}  // namespace

SettingsAppsPage::SettingsAppsPage(wxWindow* book, int tileSize, bool doubleClickLaunch,
                                   CategoryRepository& categoryRepository, AppRepository& appRepository,
                                   SettingsCategoriesSection::Host host) {
    page = MakeScrolledPage(book);
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    auto* icons = new wxStaticBoxSizer(wxVERTICAL, page, U("应用图标"));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(page, wxID_ANY, U("应用图标大小")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
             page->FromDIP(8));
    // A size from outside the range starts at the nearest end: 20 becomes 32 and 200 becomes 180.
    tileSizeSlider =
        new wxSlider(page, wxID_ANY, std::clamp(tileSize, kMinTileSize, kMaxTileSize), kMinTileSize, kMaxTileSize);
    tileSizeSlider->SetMinSize(wxSize(page->FromDIP(220), -1));
    row->Add(tileSizeSlider, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, page->FromDIP(8));
    tileSizeLabel = new wxStaticText(page, wxID_ANY, wxString::Format("%d DIP", tileSize));
    // A minimum width keeps the slider from changing its length when the number goes from two
    // digits to three.
    tileSizeLabel->SetMinSize(wxSize(page->FromDIP(64), -1));
    row->Add(tileSizeLabel, 0, wxALIGN_CENTER_VERTICAL);
    icons->Add(row, 0, wxEXPAND | wxALL, page->FromDIP(8));
    icons->Add(MakeHint(page, U("拖动滑块调整，范围 32–180 DIP；默认 64 DIP。")), 0, wxLEFT | wxRIGHT | wxBOTTOM,
               page->FromDIP(8));
    sizer->Add(icons, 0, wxEXPAND | wxBOTTOM, page->FromDIP(8));
    // The handler captures this, so the object must still exist while the slider can send events.
    tileSizeSlider->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) {
        tileSizeLabel->SetLabel(wxString::Format("%d DIP", tileSizeSlider->GetValue()));
    });

    auto* launch = new wxStaticBoxSizer(wxVERTICAL, page, U("打开方式"));
    auto* radios = new wxBoxSizer(wxHORIZONTAL);
    // wxRB_GROUP starts the group and the next radio button joins it, so choosing one clears the
    // other and IsDoubleClickLaunch needs to ask only one. Keep the two creations next to each
    // other.
    singleClickRadio =
        new wxRadioButton(page, wxID_ANY, U("单击图标启动"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    doubleClickRadio = new wxRadioButton(page, wxID_ANY, U("双击图标启动"));
    (doubleClickLaunch ? doubleClickRadio : singleClickRadio)->SetValue(true);
    radios->Add(singleClickRadio, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, page->FromDIP(16));
    radios->Add(doubleClickRadio, 0, wxALIGN_CENTER_VERTICAL);
    launch->Add(radios, 0, wxLEFT | wxRIGHT | wxTOP, page->FromDIP(8));
    launch->Add(MakeHint(page, U("单击启动更快捷；双击启动可减少误触。")), 0, wxALL, page->FromDIP(8));
    sizer->Add(launch, 0, wxEXPAND | wxBOTTOM, page->FromDIP(8));

    // Gets the page's sizer after the two groups above were added, which puts the section below
    // them.
    categories =
        std::make_unique<SettingsCategoriesSection>(page, sizer, categoryRepository, appRepository, std::move(host));
    sizer->AddSpacer(page->FromDIP(2));
    page->SetSizer(sizer);
    // Sets the scrollable area from the sizer's minimum size, so it has to follow SetSizer and the
    // last control added.
    page->FitInside();
}

SettingsAppsPage::~SettingsAppsPage() = default;

wxWindow* SettingsAppsPage::Window() const { return page; }

int SettingsAppsPage::GetTileSize() const { return std::clamp(tileSizeSlider->GetValue(), kMinTileSize, kMaxTileSize); }
bool SettingsAppsPage::IsDoubleClickLaunch() const { return doubleClickRadio->GetValue(); }
