// The apps workspace's editing: the tile, app and category menus and the commands behind them
// (adding, editing, pinning and deleting apps, the Start-menu import, the batch dialog, adding,
// renaming, deleting and reordering categories). Every flow writes through the stores, keeps the
// app hotkeys in step with what is stored and ends by reloading the workspace through its Host.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "core/hotkey.h"
#include "store/app_entry.h"

class AppCatalog;
class AppRepository;
class CategoryRepository;
class HotkeyManager;
class IconCache;
class wxMenu;
class wxWindow;

class AppsEditor {
public:
    // What the editing asks of the workspace and the main window.
    struct Host {
        // The categories and then the apps are read again and the pages rebuilt.
        std::function<void()> loadCategories;
        std::function<void()> loadApps;
        std::function<void(const wxString& text)> setStatusLine;
        std::function<void(const AppEntry& entry)> launch;
        // The page on screen, whose tile opened the tile menu; null when there is none.
        std::function<wxWindow*()> shownPage;
        // The conflict text for an app's hotkey (appId left out), empty when it is free.
        std::function<wxString(const Hotkey& hotkey, int64_t appId)> checkAppHotkey;
        // Registers the window and app hotkeys again, after a batch change of the apps.
        std::function<void()> registerAllHotkeys;
    };

    // window is the workspace's own, over which the menus open; the boxes and dialogs open over
    // its main window.
    AppsEditor(wxWindow& window, AppCatalog& catalog, IconCache& icons, AppRepository& appRepository,
               CategoryRepository& categoryRepository, HotkeyManager& hotkeyManager, Host host);

    // at: the screen point the menu opens at; wxDefaultPosition at the pointer.
    void ShowTileMenu(const AppEntry& entry, const wxPoint& at = wxDefaultPosition);
    // Opens beside anchor.
    void ShowAppMenu(wxWindow* anchor);
    // Opens over control, the tab bar, at as for the tile menu.
    void ShowCategoryMenu(wxWindow* control, const wxPoint& at = wxDefaultPosition);
    void AddCategory();
    void ReorderCategories(int fromIndex, int toIndex, bool after);

private:
    friend struct AppsPanelProbe;  // tests run the menus' commands and the app dialog's check

    wxWindow* Owner() const;
    void AddApp();
    void EditApp(const AppEntry& entry);
    wxString ValidateApp(const AppEntry& entry, int64_t excludeId) const;
    void DeleteApp(const AppEntry& entry);
    void TogglePinned(const AppEntry& entry);
    void ImportFromStartMenu();
    void ShowBatchDialog();
    void RenameCategory();
    void DeleteCategory();
    // The three menus are built apart from showing them, and a chosen id is run by its own step.
    std::unique_ptr<wxMenu> BuildTileMenu(const AppEntry& entry) const;
    void RunTileMenuCommand(int id, const AppEntry& entry);
    std::unique_ptr<wxMenu> BuildAppMenu() const;
    void RunAppMenuCommand(int id);
    std::unique_ptr<wxMenu> BuildCategoryMenu() const;
    void RunCategoryMenuCommand(int id);

    wxWindow& window;
    AppCatalog& catalog;
    IconCache& icons;
    AppRepository& appRepository;
    CategoryRepository& categoryRepository;
    HotkeyManager& hotkeyManager;
    Host host;
};
