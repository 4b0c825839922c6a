// The apps workspace of the main window: the search row, the category tabs, one page of tiles per
// category (each filled when it is first shown, and again only when the apps changed), one page of
// search results and the status line. It launches and relocates apps and adds dropped files; its
// AppsEditor runs the tile, app and category menus and their editing, its TileDragController
// rearranges apps by tile drags. What it shows lives in its AppCatalog; the window only draws and
// forwards.
//
// The operations are split over several sources: apps_panel.cpp (the controls, pages, search,
// status line and keys), apps_panel_launch.cpp and apps_panel_drop.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <wx/arrstr.h>
#include <wx/panel.h>
#include <wx/string.h>

#include "core/hotkey.h"
#include "store/app_entry.h"
#include "ui/main/app_catalog.h"
#include "ui/main/app_tile.h"
#include "ui/main/apps_editor.h"
#include "ui/main/icon_cache.h"
#include "ui/main/target_check.h"
#include "ui/main/tile_drag_controller.h"

class AppRepository;
class CategoryRepository;
class HotkeyManager;
class SearchBox;
class StatusLine;
class CategoryTabBar;
class TileCanvas;
class wxSearchCtrl;
class wxSimplebook;

class AppsPanel : public wxPanel {
public:
    // What the panel asks of the main window.
    struct Host {
        // The conflict text for an app's hotkey (appId left out), empty when it is free.
        std::function<wxString(const Hotkey& hotkey, int64_t appId)> checkAppHotkey;
        // Registers the window and app hotkeys again, after a batch change of the apps.
        std::function<void()> registerAllHotkeys;
    };
    // How tiles look and react, and the category shown first.
    struct Options {
        int tileSize = 64;
        bool doubleClickLaunch = true;
        int64_t categoryId = 0;
    };

    AppsPanel(wxWindow* parent, AppRepository& appRepository, CategoryRepository& categoryRepository,
              HotkeyManager& hotkeyManager, Host host, const Options& options);

    const AppCatalog& Catalog() const { return catalog; }
    // The menus and the app and category editing.
    AppsEditor& Editor() { return editor; }
    int TileSize() const { return tileSize; }
    bool DoubleClickLaunch() const { return doubleClickLaunch; }
    // Used from the next rebuild of the pages on.
    void SetTileOptions(int size, bool doubleClick);

    void LoadCategories();
    void LoadApps();
    // Shows the pages for the search field's text: the results page while it holds a query, else
    // the category pages, filled again only where the apps or the tile options changed.
    void RebuildPages();
    // The search box and the tab bar measure their height again (at the first show).
    void RefreshHeights();
    void FocusSearch();
    // The window-wide keys while this workspace is current; true when the key was consumed.
    bool HandleKey(const wxKeyEvent& event);
    void SetStatusLine(const wxString& text);
    void UpdateStatus();

    void OnSearchChanged(wxCommandEvent& event);
    void OnSearchEnter(wxCommandEvent& event);

    // Launching and relocation (apps_panel_launch.cpp).
    void LaunchEntry(const AppEntry& entry);
    void RelocateApp(const AppEntry& entry);

    // Files and folders dropped anywhere on the main window (apps_panel_drop.cpp): queued, so
    // nothing refers to the shell's data once the drop handler has returned.
    void QueueDroppedFiles(const wxArrayString& paths);

private:
    friend struct AppsPanelProbe;  // tests look at the controls and the pages, and reach the parts

    void BuildControls();
    // shown false: made hidden, so that it does not cover the page in view for a moment.
    TileCanvas* CreatePage(bool draggable, bool shown);
    // One page per category, in tab order, before the results page; made again when the
    // categories changed.
    void SyncCategoryPages();
    // Puts category index's page in the book in place of its stand-in.
    void MakeCategoryPage(size_t index);
    // Gives category page index its tiles unless it has them for the apps loaded now (making the
    // page first if it is not there yet).
    void FillCategoryPage(size_t index);
    TileCanvas* CurrentPage() const;
    void OnTabSelected(int index);
    // One step of getting the first search ready while the program is idle after the first
    // paint: the ranking, the results page, then the icons and texts of the best ranked apps, a
    // few at a time. True while steps are left.
    bool PrepareSearchStep();
    // Once a search has ended: the name images of the tiles that no page holds go, but for the
    // first screen of the ranking, which the next search's first letter shows.
    void DropUnshownTileImages();
    // The tiles' missing-target marks, once the check of the last load has answered.
    void ShowMissingMarks();
    void FocusFirstTile();
    // The main window, the parent of every box and dialog of this workspace.
    wxWindow* Owner() const;

    // Dropped files (apps_panel_drop.cpp).
    void AddDroppedFiles(const wxArrayString& paths);

    AppRepository& appRepository;
    CategoryRepository& categoryRepository;
    AppCatalog catalog;
    IconCache icons;             // the tiles' icons; emptied by LoadApps
    AppsEditor editor;
    TileDragController drags;
    AppTileTextCache tileTexts;  // the tiles' measured names and badges; emptied by LoadApps
    TargetChecker targetChecker;
    std::vector<TileCanvas*> categoryPages;  // the book's first pages, one per category; null until shown
    std::vector<int64_t> pageCategoryIds;     // the category of each
    std::vector<uint64_t> pageFilledAt;       // the apps generation each was filled at; 0 never
    TileCanvas* searchPage = nullptr;         // the book's last page, from the first search on
    uint64_t appsGeneration = 1;              // changes with every load and tile option change
    wxSearchCtrl* searchCtrl = nullptr;
    SearchBox* searchBox = nullptr;
    CategoryTabBar* tabBar = nullptr;
    wxSimplebook* categoryBook = nullptr;
    StatusLine* statusText = nullptr;
    bool rebuildingPages = false;
    size_t searchPreparedUpTo = 0;  // of the ranking, since the last load
    int tileSize = 64;
    bool doubleClickLaunch = true;
};
