/*
 * Puts the three settings pages behind a tab strip and lets the caller read the chosen values back
 * through getters. The tab strip and the book are separate controls joined by index, so tabs and
 * pages must keep the same order: 0 general, 1 apps, 2 data. OnOk checks the hotkeys before
 * closing and stores nothing itself. Category edits and the data page's actions take effect at
 * once, whichever button closes the dialog.
 */
#include "ui/settings/settings_dialog.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/simplebook.h>
#include <wx/sizer.h>

#include "core/wx_text.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/focus_stops.h"
#include "ui/kit/icons.h"
#include "ui/kit/theme.h"
#include "ui/settings/settings_apps_page.h"
#include "ui/settings/settings_data_page.h"
#include "ui/settings/settings_general_page.h"
#include "ui/settings/settings_logic.h"
#include "ui/settings/tab_strip.h"

SettingsDialog::SettingsDialog(wxWindow* parent, CategoryRepository& categoryRepository, AppRepository& appRepository,
                               Database& database, const Hotkey& showWindowHotkey, const Hotkey& notesHotkey,
                               int tileSize, bool doubleClickLaunch, bool startWithWindows, int initialTab)
    : wxDialog(parent, wxID_ANY, U("设置"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    ApplyAppIcons(this);
    SetBackgroundColour(ThemeSurface);
    auto* top = new wxBoxSizer(wxVERTICAL);

    tabStrip = new TabStrip(this);
    tabStrip->SetTabs({U("常规"), U("应用"), U("数据备份")});
    // pageBook is still unset here. That works because the callback reads the member when a tab
    // changes, by which time the book and its pages exist.
    tabStrip->SetOnChange([this](int index) { pageBook->ChangeSelection(static_cast<size_t>(index)); });
    top->Add(tabStrip, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(16));

    pageBook = new FocusBook(this);
    pageBook->SetBackgroundColour(ThemeSurface);
    generalPage = std::make_unique<SettingsGeneralPage>(pageBook, showWindowHotkey, notesHotkey, startWithWindows);
    // CategoriesChanged is set as soon as a category edit is stored. It stays set when the dialog
    // is cancelled, because the edit is not undone, so the caller has to look at it after either
    // result.
    appsPage =
        std::make_unique<SettingsAppsPage>(pageBook, tileSize, doubleClickLaunch, categoryRepository, appRepository,
                                           SettingsCategoriesSection::Host{[this] { CategoriesChanged = true; }});
    dataPage = std::make_unique<SettingsDataPage>(pageBook, database);
    pageBook->AddPage(generalPage->Window(), "general", false);
    pageBook->AddPage(appsPage->Window(), "apps", false);
    pageBook->AddPage(dataPage->Window(), "data", false);
    top->Add(pageBook, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(12));

    // Must follow the AddPage calls, since a page can't be chosen before it exists. Values outside
    // the range go to the nearest tab: -1 opens 0 and 7 opens 2.
    ShowPage(std::clamp(initialTab, 0, 2));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer(1);
    auto* ok = new wxButton(this, wxID_OK, U("确定"));
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, FromDIP(8));
    buttons->Add(new wxButton(this, wxID_CANCEL, U("取消")), 0);
    top->Add(buttons, 0, wxEXPAND | wxALL, FromDIP(16));
    SetSizer(top);

    SetMinSize(FromDIP(wxSize(700, 520)));
    const wxRect area = OwnerDisplayArea(this);
    // Where the toolkit's controls are taller (GTK), the dialog grows to show its tallest page
    // whole, as far as the display allows: a page that scrolls shows no sign of it there. A
    // scrolled page asks only for its minimum height; its sizer knows the whole one.
    const int bookHeight = pageBook->GetBestSize().y;
    int wholeBookHeight = bookHeight;
    for (size_t i = 0; i < pageBook->GetPageCount(); ++i) {
        if (wxSizer* sizer = pageBook->GetPage(i)->GetSizer()) {
            wholeBookHeight = std::max(wholeBookHeight, sizer->GetMinSize().y);
        }
    }
    // Swaps the book's own height for that of the tallest page, then adds the title bar and
    // borders. If the layout needs 300 with a book of 200, and the tallest page needs 700, the
    // client height becomes 300 + 500 = 800.
    const wxSize whole = ClientToWindowSize(top->GetMinSize() + wxSize(0, wholeBookHeight - bookHeight));
    // The display has the last word. At 100% scaling a wanted height of 800 on a 768 high area
    // becomes 728, and a wanted 500 is first raised to 600.
    SetSize(std::min(std::max(FromDIP(760), whole.x), area.width - FromDIP(40)),
            std::min(std::max(FromDIP(600), whole.y), area.height - FromDIP(40)));

    SetEscapeId(wxID_CANCEL);
    // OnOk doesn't skip the event, so wxDialog's own handling of OK doesn't run and a refused
    // hotkey keeps the dialog open. Cancel keeps the standard handling.
    Bind(wxEVT_BUTTON, &SettingsDialog::OnOk, this, wxID_OK);
    CentreOnOwner(this);
}

// The pages' controls go first: their handlers belong to the pages.
SettingsDialog::~SettingsDialog() { DestroyChildren(); }

// Sets both controls, so the marked tab and the visible page can't drift apart when the change
// comes from code.
void SettingsDialog::ShowPage(int index) {
    tabStrip->SetSelection(index);
    pageBook->ChangeSelection(static_cast<size_t>(index));
}

void SettingsDialog::OnOk(wxCommandEvent&) {
    const auto refusal = CheckSettingsHotkeys(GetShowWindowHotkey(), GetNotesHotkey());
    if (!refusal) {
        EndModal(wxID_OK);
        return;
    }
    // The general page holds the hotkey fields and has to be visible before one of them can take
    // the focus. The focus is set after the box, because closing a box gives the focus back to the
    // window beneath it.
    ShowPage(0);
    wxMessageBox(refusal->message, refusal->caption, wxOK | wxICON_WARNING, this);
    generalPage->FocusHotkey(refusal->focus);
}

// These getters read the controls directly, so they give the current entries even before OK and
// must be called while the dialog still exists.
Hotkey SettingsDialog::GetShowWindowHotkey() const { return generalPage->GetShowWindowHotkey(); }
Hotkey SettingsDialog::GetNotesHotkey() const { return generalPage->GetNotesHotkey(); }
bool SettingsDialog::IsStartWithWindows() const { return generalPage->IsStartWithWindows(); }
int SettingsDialog::GetTileSize() const { return appsPage->GetTileSize(); }
bool SettingsDialog::IsDoubleClickLaunch() const { return appsPage->IsDoubleClickLaunch(); }
int SettingsDialog::GetCurrentTab() const { return tabStrip->GetSelection(); }

// The controls returned from here on belong to the dialog's windows; the pointers end with the
// dialog and must not be deleted by the caller.
HotkeyCtrl* SettingsDialog::GetShowWindowHotkeyCtrl() const { return generalPage->GetShowWindowHotkeyCtrl(); }
HotkeyCtrl* SettingsDialog::GetNotesHotkeyCtrl() const { return generalPage->GetNotesHotkeyCtrl(); }
wxSlider* SettingsDialog::GetTileSizeSlider() const { return appsPage->GetTileSizeSlider(); }
wxStaticText* SettingsDialog::GetTileSizeLabel() const { return appsPage->GetTileSizeLabel(); }
wxListBox* SettingsDialog::GetCategoryList() const { return appsPage->Categories().GetCategoryList(); }
wxListCtrl* SettingsDialog::GetBackupList() const { return dataPage->GetBackupList(); }
wxStaticText* SettingsDialog::GetBackupSummaryLabel() const { return dataPage->GetBackupSummaryLabel(); }
