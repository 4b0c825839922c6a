// The settings dialog: pages "常规", "应用" and "数据备份" behind a tab strip, each a class of its
// own that the dialog owns. The main window's own settings (hotkeys, start with Windows, tile
// size, launch gesture) are only edited here and read back through the getters; categories and
// the data page act on the store at once.
#pragma once

#include <memory>

#include <wx/dialog.h>

#include "core/hotkey.h"

class AppRepository;
class CategoryRepository;
class Database;
class HotkeyCtrl;
class SettingsAppsPage;
class SettingsDataPage;
class SettingsGeneralPage;
class TabStrip;
class wxListBox;
class wxListCtrl;
class wxSimplebook;
class wxSlider;
class wxStaticText;

class SettingsDialog : public wxDialog {
public:
    SettingsDialog(wxWindow* parent, CategoryRepository& categoryRepository, AppRepository& appRepository,
                   Database& database, const Hotkey& showWindowHotkey, const Hotkey& notesHotkey, int tileSize,
                   bool doubleClickLaunch, bool startWithWindows, int initialTab);
    ~SettingsDialog() override;

    Hotkey GetShowWindowHotkey() const;
    Hotkey GetNotesHotkey() const;
    bool IsStartWithWindows() const;
    int GetTileSize() const;
    bool IsDoubleClickLaunch() const;
    int GetCurrentTab() const;

    // Set by every category change that reached the store; the caller reloads its categories.
    bool CategoriesChanged = false;

    // The controls, for the tests and the screenshots.
    TabStrip* GetTabStrip() const { return tabStrip; }
    wxSimplebook* GetPageBook() const { return pageBook; }
    HotkeyCtrl* GetShowWindowHotkeyCtrl() const;
    HotkeyCtrl* GetNotesHotkeyCtrl() const;
    wxSlider* GetTileSizeSlider() const;
    wxStaticText* GetTileSizeLabel() const;
    wxListBox* GetCategoryList() const;
    wxListCtrl* GetBackupList() const;
    wxStaticText* GetBackupSummaryLabel() const;

private:
    void ShowPage(int index);
    void OnOk(wxCommandEvent& event);

    TabStrip* tabStrip = nullptr;
    wxSimplebook* pageBook = nullptr;
    std::unique_ptr<SettingsGeneralPage> generalPage;
    std::unique_ptr<SettingsAppsPage> appsPage;
    std::unique_ptr<SettingsDataPage> dataPage;
};
