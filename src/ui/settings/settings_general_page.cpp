/*
 * Builds the page for the two global hotkeys and the autostart check box, and reads their values
 * back on request. The constructor fills the controls from the values it is given, and the getters
 * ask the controls themselves, so the class keeps no second copy and stores nothing. FocusHotkey
 * takes the same HotkeyField that a refusal from CheckSettingsHotkeys carries, which lets a caller
 * put the focus on the refused field.
 */
#include "ui/settings/settings_general_page.h"

#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "core/wx_text.h"
#include "platform/system_name.h"
#include "ui/kit/hotkey_ctrl.h"
#include "ui/kit/theme.h"
#include "ui/settings/settings_page_parts.h"

SettingsGeneralPage::SettingsGeneralPage(wxWindow* book, const Hotkey& showWindowHotkey, const Hotkey& notesHotkey,
                                         bool startWithWindows) {
    // The panel is a child of book, which destroys it together with its controls. This class only
    // holds plain pointers, so its getters must not be called after the book is gone.
    page = new wxPanel(book, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    page->SetBackgroundColour(ThemeSurface);
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    auto* hotkeys = new wxStaticBoxSizer(wxVERTICAL, page, U("全局快捷键"));
    hotkeys->Add(MakeHint(page, U("按下对应快捷键可在任意程序中唤起窗口。")), 0, wxALL, page->FromDIP(8));
    // Two columns, filled row by row: each label must be added right before its control. Only the
    // second column grows, so the hotkey fields take up the spare width.
    auto* grid = new wxFlexGridSizer(2, page->FromDIP(6), page->FromDIP(10));
    grid->AddGrowableCol(1, 1);
    grid->Add(new wxStaticText(page, wxID_ANY, U("显示主窗口")), 0, wxALIGN_CENTER_VERTICAL);
    showWindowHotkeyCtrl = new HotkeyCtrl(page, wxID_ANY, wxDefaultSize);
    showWindowHotkeyCtrl->SetHotkey(showWindowHotkey);
    grid->Add(showWindowHotkeyCtrl, 1, wxEXPAND);
    grid->Add(new wxStaticText(page, wxID_ANY, U("打开记事本")), 0, wxALIGN_CENTER_VERTICAL);
    notesHotkeyCtrl = new HotkeyCtrl(page, wxID_ANY, wxDefaultSize);
    notesHotkeyCtrl->SetHotkey(notesHotkey);
    grid->Add(notesHotkeyCtrl, 1, wxEXPAND);
    hotkeys->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, page->FromDIP(8));
    hotkeys->Add(MakeHint(page, wxString::Format(U("点击输入框后按下组合键；需要包含 Ctrl/Alt/Shift/%s。"),
                                                 U(platform::LogoKeyName()))),
                 0, wxLEFT | wxRIGHT | wxBOTTOM, page->FromDIP(8));
    sizer->Add(hotkeys, 0, wxEXPAND | wxBOTTOM, page->FromDIP(12));

    auto* startup = new wxStaticBoxSizer(wxVERTICAL, page, U("启动"));
    startWithWindowsCheck = new wxCheckBox(
        page, wxID_ANY, platform::AutostartAtWindowsLogon() ? U("登录 Windows 后自动启动") : U("登录桌面后自动启动"));
    startWithWindowsCheck->SetValue(startWithWindows);
    startup->Add(startWithWindowsCheck, 0, wxLEFT | wxRIGHT | wxTOP, page->FromDIP(8));
    startup->Add(MakeHint(page, U("开机启动时程序会隐藏到系统托盘，快捷键保持可用。")), 0, wxALL, page->FromDIP(8));
    sizer->Add(startup, 0, wxEXPAND);
    // Takes the remaining height, so both boxes stay at the top of a tall page.
    sizer->AddStretchSpacer(1);
    page->SetSizer(sizer);
}

Hotkey SettingsGeneralPage::GetShowWindowHotkey() const { return showWindowHotkeyCtrl->GetHotkey(); }
Hotkey SettingsGeneralPage::GetNotesHotkey() const { return notesHotkeyCtrl->GetHotkey(); }
bool SettingsGeneralPage::IsStartWithWindows() const { return startWithWindowsCheck->GetValue(); }

void SettingsGeneralPage::FocusHotkey(HotkeyField field) {
    (field == HotkeyField::ShowWindow ? showWindowHotkeyCtrl : notesHotkeyCtrl)->SetFocus();
}
