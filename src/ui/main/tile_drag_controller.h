// Rearranging apps by dragging their tiles. The page reports the drag; here the point under the
// pointer becomes a drop target (a tab, a side of a tile of the shown page, or the page itself),
// the indicators follow it, and a drop moves the app in the store. The apps workspace owns it and
// is reached through the Host.
#pragma once

#include <cstdint>
#include <functional>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "store/app_entry.h"

class AppCatalog;
class AppRepository;
class CategoryTabBar;
class TileCanvas;
class wxWindow;

class TileDragController {
public:
    // What a drag asks of the workspace.
    struct Host {
        // The tab bar and the page on screen; either may be null while the workspace is built.
        std::function<CategoryTabBar*()> tabBar;
        std::function<TileCanvas*()> shownPage;
        std::function<void()> loadApps;
        std::function<void(const wxString& text)> setStatusLine;
        // The status line shows the current page's line again.
        std::function<void()> updateStatus;
    };

    // window is the workspace's own: the reload after a drop is queued on it, and a failure's box
    // opens over its main window.
    TileDragController(wxWindow& window, const AppCatalog& catalog, AppRepository& appRepository, Host host);

    bool Dragging() const { return dragging; }
    void Begin(const AppEntry& entry, const wxPoint& screenPoint);
    void Update(const wxPoint& screenPoint);
    void End(const AppEntry& entry, const wxPoint& screenPoint);
    void Cancel();

private:
    friend struct AppsPanelProbe;  // tests look at the drop target

    void Complete(int64_t appId, const wxString& name, const wxString& categoryName, int64_t oldCategoryId,
                  int64_t newCategoryId);
    void ResetDropTarget();

    wxWindow& window;
    const AppCatalog& catalog;
    AppRepository& appRepository;
    Host host;
    AppEntry dragEntry;
    int dropTile = -1;  // the tile of the shown page with the drop bar
    int dropTabIndex = -1;
    int64_t dropCategoryId = 0;
    bool dropAfter = false;
    bool dragging = false;
};
