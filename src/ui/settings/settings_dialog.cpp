#include "ui/settings/settings_dialog.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/simplebook.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "core/wx_text.h"
#include "platform/system_name.h"
#include "ui/kit/hotkey_ctrl.h"
#include "ui/kit/icons.h"
#include "ui/kit/theme.h"
#include "ui/settings/settings_logic.h"
#include "ui/settings/settings_page_parts.h"
#include "ui/settings/tab_strip.h"

namespace {

constexpr int kMinTileSize = 32;
constexpr int kMaxTileSize = 180;

}  // namespace

SettingsDialog::SettingsDialog(wxWindow* parent, CategoryRepository& categoryRepository, AppRepository& appRepository,
                               Database& database, const Hotkey& showWindowHotkey, const Hotkey& notesHotkey,
                               int tileSize, bool doubleClickLaunch, bool startWithWindows, int initialTab)
    : wxDialog(parent, wxID_ANY, U("设置"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      categoryRepository(categoryRepository),
      appRepository(appRepository),
      database(database) {
    ApplyAppIcons(this);
    SetBackgroundColour(ThemeSurface);
    auto* top = new wxBoxSizer(wxVERTICAL);

    tabStrip = new TabStrip(this);
    tabStrip->SetTabs({U("常规"), U("应用"), U("数据备份")});
    tabStrip->SetOnChange([this](int index) { pageBook->ChangeSelection(static_cast<size_t>(index)); });
    top->Add(tabStrip, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(16));

    pageBook = new wxSimplebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    pageBook->SetBackgroundColour(ThemeSurface);
    pageBook->AddPage(BuildGeneralPage(showWindowHotkey, notesHotkey, startWithWindows), "general", false);
    pageBook->AddPage(BuildAppsPage(tileSize, doubleClickLaunch), "apps", false);
    pageBook->AddPage(BuildDataPage(), "data", false);
    top->Add(pageBook, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(12));

    ShowPage(std::clamp(initialTab, 0, 2));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer(1);
    buttons->Add(new wxButton(this, wxID_OK, U("确定")), 0, wxRIGHT, FromDIP(8));
    buttons->Add(new wxButton(this, wxID_CANCEL, U("取消")), 0);
    top->Add(buttons, 0, wxEXPAND | wxALL, FromDIP(16));
    SetSizer(top);

    SetMinSize(FromDIP(wxSize(700, 520)));
    const int display = wxDisplay::GetFromWindow(this);
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    SetSize(std::min(FromDIP(760), area.width - FromDIP(40)), std::min(FromDIP(600), area.height - FromDIP(40)));

    SetEscapeId(wxID_CANCEL);
    Bind(wxEVT_BUTTON, &SettingsDialog::OnOk, this, wxID_OK);
    Centre(wxBOTH);
    ReloadCategories(0);
}

SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::ShowPage(int index) {
    tabStrip->SetSelection(index);
    pageBook->ChangeSelection(static_cast<size_t>(index));
}

wxWindow* SettingsDialog::BuildGeneralPage(const Hotkey& showWindowHotkey, const Hotkey& notesHotkey,
                                           bool startWithWindows) {
    auto* page = new wxPanel(pageBook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    page->SetBackgroundColour(ThemeSurface);
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    auto* hotkeys = new wxStaticBoxSizer(wxVERTICAL, page, U("全局快捷键"));
    hotkeys->Add(MakeHint(page, U("按下对应快捷键可在任意程序中唤起窗口。")), 0, wxALL, FromDIP(8));
    auto* grid = new wxFlexGridSizer(2, FromDIP(6), FromDIP(10));
    grid->AddGrowableCol(1, 1);
    grid->Add(new wxStaticText(page, wxID_ANY, U("显示主窗口")), 0, wxALIGN_CENTER_VERTICAL);
    showWindowHotkeyCtrl = new HotkeyCtrl(page, wxID_ANY, wxDefaultSize);
    showWindowHotkeyCtrl->SetHotkey(showWindowHotkey);
    grid->Add(showWindowHotkeyCtrl, 1, wxEXPAND);
    grid->Add(new wxStaticText(page, wxID_ANY, U("打开记事本")), 0, wxALIGN_CENTER_VERTICAL);
    notesHotkeyCtrl = new HotkeyCtrl(page, wxID_ANY, wxDefaultSize);
    notesHotkeyCtrl->SetHotkey(notesHotkey);
    grid->Add(notesHotkeyCtrl, 1, wxEXPAND);
    hotkeys->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(8));
    hotkeys->Add(MakeHint(page, U("点击输入框后按下组合键；需要包含 Ctrl/Alt/Shift/Win。")), 0,
                 wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(8));
    sizer->Add(hotkeys, 0, wxEXPAND | wxBOTTOM, FromDIP(12));

    auto* startup = new wxStaticBoxSizer(wxVERTICAL, page, U("启动"));
    startWithWindowsCheck = new wxCheckBox(
        page, wxID_ANY, platform::AutostartAtWindowsLogon() ? U("登录 Windows 后自动启动") : U("登录桌面后自动启动"));
    startWithWindowsCheck->SetValue(startWithWindows);
    startup->Add(startWithWindowsCheck, 0, wxLEFT | wxRIGHT | wxTOP, FromDIP(8));
    startup->Add(MakeHint(page, U("开机启动时程序会隐藏到系统托盘，快捷键保持可用。")), 0, wxALL, FromDIP(8));
    sizer->Add(startup, 0, wxEXPAND);
    sizer->AddStretchSpacer(1);
    page->SetSizer(sizer);
    return page;
}

wxWindow* SettingsDialog::BuildAppsPage(int tileSize, bool doubleClickLaunch) {
    auto* page = MakeScrolledPage(pageBook);
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    auto* icons = new wxStaticBoxSizer(wxVERTICAL, page, U("应用图标"));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(page, wxID_ANY, U("应用图标大小")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(8));
    tileSizeSlider =
        new wxSlider(page, wxID_ANY, std::clamp(tileSize, kMinTileSize, kMaxTileSize), kMinTileSize, kMaxTileSize);
    tileSizeSlider->SetMinSize(wxSize(FromDIP(220), -1));
    row->Add(tileSizeSlider, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(8));
    tileSizeLabel = new wxStaticText(page, wxID_ANY, wxString::Format("%d DIP", tileSize));
    tileSizeLabel->SetMinSize(wxSize(FromDIP(64), -1));
    row->Add(tileSizeLabel, 0, wxALIGN_CENTER_VERTICAL);
    icons->Add(row, 0, wxEXPAND | wxALL, FromDIP(8));
    icons->Add(MakeHint(page, U("拖动滑块调整，范围 32–180 DIP；默认 64 DIP。")), 0, wxLEFT | wxRIGHT | wxBOTTOM,
               FromDIP(8));
    sizer->Add(icons, 0, wxEXPAND | wxBOTTOM, FromDIP(8));
    tileSizeSlider->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) {
        tileSizeLabel->SetLabel(wxString::Format("%d DIP", tileSizeSlider->GetValue()));
    });

    auto* launch = new wxStaticBoxSizer(wxVERTICAL, page, U("打开方式"));
    auto* radios = new wxBoxSizer(wxHORIZONTAL);
    singleClickRadio =
        new wxRadioButton(page, wxID_ANY, U("单击图标启动"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    doubleClickRadio = new wxRadioButton(page, wxID_ANY, U("双击图标启动"));
    (doubleClickLaunch ? doubleClickRadio : singleClickRadio)->SetValue(true);
    radios->Add(singleClickRadio, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(16));
    radios->Add(doubleClickRadio, 0, wxALIGN_CENTER_VERTICAL);
    launch->Add(radios, 0, wxLEFT | wxRIGHT | wxTOP, FromDIP(8));
    launch->Add(MakeHint(page, U("单击启动更快捷；双击启动可减少误触。")), 0, wxALL, FromDIP(8));
    sizer->Add(launch, 0, wxEXPAND | wxBOTTOM, FromDIP(8));

    AddCategorySection(page, sizer);
    sizer->AddSpacer(FromDIP(2));
    page->SetSizer(sizer);
    page->FitInside();
    return page;
}

void SettingsDialog::OnOk(wxCommandEvent&) {
    const auto refusal = CheckSettingsHotkeys(GetShowWindowHotkey(), GetNotesHotkey());
    if (!refusal) {
        EndModal(wxID_OK);
        return;
    }
    ShowPage(0);
    wxMessageBox(refusal->message, refusal->caption, wxOK | wxICON_WARNING, this);
    (refusal->focus == HotkeyField::ShowWindow ? showWindowHotkeyCtrl : notesHotkeyCtrl)->SetFocus();
}

Hotkey SettingsDialog::GetShowWindowHotkey() const { return showWindowHotkeyCtrl->GetHotkey(); }
Hotkey SettingsDialog::GetNotesHotkey() const { return notesHotkeyCtrl->GetHotkey(); }
bool SettingsDialog::IsStartWithWindows() const { return startWithWindowsCheck->GetValue(); }

int SettingsDialog::GetTileSize() const {
    return tileSizeSlider ? std::clamp(tileSizeSlider->GetValue(), kMinTileSize, kMaxTileSize) : 64;
}

bool SettingsDialog::IsDoubleClickLaunch() const { return doubleClickRadio && doubleClickRadio->GetValue(); }
int SettingsDialog::GetCurrentTab() const { return tabStrip ? tabStrip->GetSelection() : 0; }
