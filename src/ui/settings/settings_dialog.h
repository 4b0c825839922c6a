// The settings dialog: pages "常规", "应用" and "数据备份" behind a tab strip. The main window's
// own settings (hotkeys, start with Windows, tile size, launch gesture) are only edited here and
// read back through the getters; categories and the data page act on the store at once.
#pragma once

#include <vector>

#include <wx/dialog.h>

#include "core/hotkey.h"
#include "store/backup_service.h"
#include "store/category.h"

class AppRepository;
class CategoryRepository;
class Database;
class HotkeyCtrl;
class TabStrip;
class wxButton;
class wxCheckBox;
class wxListBox;
class wxListCtrl;
class wxRadioButton;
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
    HotkeyCtrl* GetShowWindowHotkeyCtrl() const { return showWindowHotkeyCtrl; }
    HotkeyCtrl* GetNotesHotkeyCtrl() const { return notesHotkeyCtrl; }
    wxSlider* GetTileSizeSlider() const { return tileSizeSlider; }
    wxStaticText* GetTileSizeLabel() const { return tileSizeLabel; }
    wxListBox* GetCategoryList() const { return categoryList; }
    wxListCtrl* GetBackupList() const { return backupList; }
    wxStaticText* GetBackupSummaryLabel() const { return backupSummaryLabel; }

private:
    friend class SettingsDialogTestAccess;

    wxWindow* BuildGeneralPage(const Hotkey& showWindowHotkey, const Hotkey& notesHotkey, bool startWithWindows);
    wxWindow* BuildAppsPage(int tileSize, bool doubleClickLaunch);
    wxWindow* BuildDataPage();
    void ShowPage(int index);
    void OnOk(wxCommandEvent& event);

    // Categories.
    void AddCategorySection(wxWindow* page, wxSizer* pageSizer);
    void ReloadCategories(int64_t selectId);
    const Category* SelectedCategory() const;
    void UpdateCategoryButtons();
    void OnAddCategory();
    void OnRenameCategory();
    void OnDeleteCategory();
    void MoveCategoryBy(int delta);
    void MoveCategoryTo(int from, int to);
    void OnCategoryLeftDown(wxMouseEvent& event);
    void OnCategoryMotion(wxMouseEvent& event);
    void OnCategoryLeftUp(wxMouseEvent& event);
    void OnCategoryCaptureLost(wxMouseCaptureLostEvent& event);

    // Data page.
    void ReloadBackups();
    const BackupInfo* SelectedBackup(const wxString& caption);
    void OnOpenDataDirectory(wxCommandEvent& event);
    void OnBackupNow(wxCommandEvent& event);
    void OnRestoreBackup(wxCommandEvent& event);
    void OnDeleteBackup(wxCommandEvent& event);
    void OnOpenBackupFolder(wxCommandEvent& event);
    void OnExportConfig(wxCommandEvent& event);
    void OnImportConfig(wxCommandEvent& event);
    void OnCheckIntegrity(wxCommandEvent& event);
    void OnCompactDatabase(wxCommandEvent& event);
    void OnShowErrorLog(wxCommandEvent& event);

    CategoryRepository& categoryRepository;
    AppRepository& appRepository;
    Database& database;
    std::vector<Category> categories;

    TabStrip* tabStrip = nullptr;
    wxSimplebook* pageBook = nullptr;
    HotkeyCtrl* showWindowHotkeyCtrl = nullptr;
    HotkeyCtrl* notesHotkeyCtrl = nullptr;
    wxCheckBox* startWithWindowsCheck = nullptr;
    wxSlider* tileSizeSlider = nullptr;
    wxStaticText* tileSizeLabel = nullptr;
    wxRadioButton* singleClickRadio = nullptr;
    wxRadioButton* doubleClickRadio = nullptr;
    wxListBox* categoryList = nullptr;
    wxButton* addCategoryButton = nullptr;
    wxButton* moveUpButton = nullptr;
    wxButton* moveDownButton = nullptr;
    wxButton* renameCategoryButton = nullptr;
    wxButton* deleteCategoryButton = nullptr;
    wxStaticText* backupSummaryLabel = nullptr;
    wxListCtrl* backupList = nullptr;
    std::vector<BackupInfo> backups;
    int dragRow = -1;
    bool dragging = false;
    wxPoint dragStart{0, 0};
};
