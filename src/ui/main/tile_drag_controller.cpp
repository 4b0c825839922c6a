// TileDragController: the drop target under the pointer, its indicators, and the move in the store.
#include "ui/main/tile_drag_controller.h"

#include <optional>
#include <utility>

#include <wx/msgdlg.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include "core/wx_text.h"
#include "store/app_repository.h"
#include "ui/main/app_catalog.h"
#include "ui/main/category_tab_bar.h"
#include "ui/main/tile_canvas.h"
#include "ui/main/tile_drop_target.h"

// Carries one tile drag from its first motion to the stored move. Begin copies the entry, and each
// Update works out the target afresh and keeps it in the drop fields, which End reads after a last
// Update at the release point. End writes the move through the repository and queues Complete,
// which reloads the apps and puts scroll and focus back. Cancel ends the drag without touching the
// store. A drop category of 0 means there is nowhere to drop.
TileDragController::TileDragController(wxWindow& window, const AppCatalog& catalog, AppRepository& appRepository,
                                       Host host)
    : window(window), catalog(catalog), appRepository(appRepository), host(std::move(host)) {}

void TileDragController::Begin(const AppEntry& entry, const wxPoint& screenPoint) {
    dragging = true;
    dragEntry = entry;
    ResetDropTarget();
    Update(screenPoint);
    host.setStatusLine(wxString::Format(U("正在拖动「%s」：拖到新位置排序，或拖到分类标签"), U(dragEntry.name)));
}

void TileDragController::Update(const wxPoint& screenPoint) {
    CategoryTabBar* tabBar = host.tabBar();
    const int tabHit = tabBar ? tabBar->HitTestScreen(screenPoint) : -1;
    // Only the shown page takes part; the others are hidden. Its grid finds the tile at once.
    TileCanvas* page = host.shownPage();
    TileDropHit hit;
    std::optional<wxRect> pageRect;
    // The page is asked only when no tab was hit, so a tab hit leaves both hit and pageRect empty.
    // Over the page but between tiles, hit stays at its default while pageRect is still passed on.
    if (tabHit == -1 && page) {
        const TileDropSlot slot = page->DropSlotAtScreen(screenPoint);
        if (slot.index >= 0) hit = {slot.index, slot.after, page->TileEntry(slot.index).category_id};
        pageRect = page->GetScreenRect();
    }
    const TileDropTarget target =
        FindTileDropTarget(screenPoint, tabHit, catalog.Categories(), hit, pageRect, catalog.SelectedCategoryId());
    if (tabBar) tabBar->SetDropHighlight(target.tabIndex);
    dropTabIndex = target.tabIndex;
    dropCategoryId = target.categoryId;
    dropTile = target.tile;
    dropAfter = target.after;
    // With dropTile -1 no tile carries the bar, whichever side is passed along with it.
    if (page) page->SetDropIndicator(dropTile, dropAfter ? TileDropIndicator::After : TileDropIndicator::Before);
}

// Works on the copy taken by Begin, not on the entry passed in; once Cancel has run it does
// nothing.
void TileDragController::End(const AppEntry&, const wxPoint& screenPoint) {
    if (!dragging) return;
    Update(screenPoint);
    // The target has to be copied out before ResetDropTarget, which sets the fields back to -1, 0
    // and false.
    const AppEntry dragged = dragEntry;
    const int tile = dropTile;
    const int64_t categoryId = dropCategoryId;
    const bool after = dropAfter;
    ResetDropTarget();
    dragging = false;

    if (categoryId == 0) {
        host.updateStatus();
        return;
    }
    TileCanvas* page = host.shownPage();
    // An anchor of 0 means no neighbour tile, as when the drop was on a tab.
    const int64_t anchorId = page && tile >= 0 && tile < page->TileCount() ? page->TileEntry(tile).id : 0;
    // Dropped on itself: there is no order to change, so the store is not written.
    if (anchorId == dragged.id) {
        host.updateStatus();
        return;
    }
    if (const Status moved = appRepository.Move(dragged.id, categoryId, anchorId, after); !moved.Ok()) {
        wxMessageBox(U("移动应用失败：\n") + U(moved.ErrorText()), U("错误"), wxOK | wxICON_ERROR,
                     wxGetTopLevelParent(&window));
        host.updateStatus();
        return;
    }
    // With category 3 shown, a drop on 5 removes the tile, while a drop on 3 keeps it; with 0
    // selected it stays whatever the target.
    if (catalog.SelectedCategoryId() != 0 && categoryId != catalog.SelectedCategoryId()) {
        // The app left the shown category: its tile goes at once, before the queued reload.
        for (int i = 0; page && i < page->TileCount(); ++i) {
            if (page->TileEntry(i).id != dragged.id) continue;
            page->RemoveTile(i);
            break;
        }
    }
    wxString categoryName = U("分类");
    if (const Category* c = catalog.FindCategory(categoryId)) categoryName = U(c->name);
    // The reload refills the page whose mouse handler is still running.
    window.CallAfter([this, id = dragged.id, name = U(dragged.name), categoryName, from = dragged.category_id,
                      to = categoryId] { Complete(id, name, categoryName, from, to); });
}

void TileDragController::Complete(int64_t appId, const wxString& name, const wxString& categoryName,
                                  int64_t oldCategoryId, int64_t newCategoryId) {
    // The refilled page would show its first row again, focused: it keeps where it was scrolled
    // to instead, with the focus on the moved app, or where it was when the app left the page.
    TileCanvas* page = host.shownPage();
    const int64_t shownCategoryId = catalog.SelectedCategoryId();
    // Read before loadApps, which refills the page; the value is in scroll units, as Scroll
    // expects.
    const int scrolledTo = page ? page->GetViewStart().y : 0;
    int64_t focusId = appId;
    // Here End may already have removed the moved tile, so the tile focused now is the one to find
    // again by id, since its index can change.
    if (page && newCategoryId != shownCategoryId) {
        focusId = page->FocusedTile() >= 0 ? page->TileEntry(page->FocusedTile()).id : 0;
    }
    host.loadApps();
    // The old position only fits the same page showing the same category outside a search.
    if (page && page == host.shownPage() && catalog.SelectedCategoryId() == shownCategoryId && !catalog.Searching()) {
        // Scrolled first, as FocusTile then brings its tile into view and may scroll further; -1
        // leaves the horizontal position alone.
        page->Scroll(-1, scrolledTo);
        for (int i = 0; i < page->TileCount(); ++i) {
            if (page->TileEntry(i).id == focusId) page->FocusTile(i);
        }
    }
    if (oldCategoryId == newCategoryId) {
        host.setStatusLine(wxString::Format(U("已调整「%s」的排序"), name));
    } else {
        host.setStatusLine(wxString::Format(U("已移动到「%s」：%s"), categoryName, name));
    }
}

void TileDragController::Cancel() {
    dragging = false;
    ResetDropTarget();
    dragEntry = AppEntry{};
    host.updateStatus();
}

// Clears the marks on screen together with the fields, so that neither outlasts the other.
void TileDragController::ResetDropTarget() {
    if (TileCanvas* page = host.shownPage()) page->SetDropIndicator(-1, TileDropIndicator::None);
    dropTile = -1;
    if (CategoryTabBar* tabBar = host.tabBar()) tabBar->SetDropHighlight(-1);
    dropTabIndex = -1;
    dropCategoryId = 0;
    dropAfter = false;
}
