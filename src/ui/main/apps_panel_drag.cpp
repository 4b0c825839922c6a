// AppsPanel: rearranging apps by dragging their tiles. The tile reports the drag; here the point
// under the pointer becomes a drop target (a tab, a side of a tile of the shown page, or the page
// itself), the indicators follow it, and a drop moves the app in the store.
#include <optional>
#include <vector>

#include <wx/msgdlg.h>
#include <wx/simplebook.h>

#include "core/wx_text.h"
#include "store/app_repository.h"
#include "ui/main/app_tile.h"
#include "ui/main/apps_panel.h"
#include "ui/main/category_tab_bar.h"
#include "ui/main/tile_drop_target.h"

namespace {}  // namespace

void AppsPanel::BeginTileDrag(const AppEntry& entry, const wxPoint& screenPoint) {
    dragging = true;
    dragEntry = entry;
    ResetDragState();
    UpdateTileDrag(screenPoint);
    SetStatusLine(wxString::Format(U("正在拖动「%s」：拖到新位置排序，或拖到分类标签"), U(dragEntry.name)));
}

void AppsPanel::UpdateTileDrag(const wxPoint& screenPoint) {
    const int tabHit = tabBar ? tabBar->HitTestScreen(screenPoint) : -1;
    // Only tiles that lie on the shown page take part; the others are hidden with their page.
    wxWindow* page = categoryBook ? categoryBook->GetCurrentPage() : nullptr;
    // Runs on every mouse motion of a drag, on the GUI thread only: the buffers are kept between
    // calls so that the scan allocates nothing once they have grown to the page's size.
    static std::vector<TileDropCandidate> candidates;
    static std::vector<AppTile*> candidateTiles;
    candidates.clear();
    candidateTiles.clear();
    std::optional<wxRect> pageRect;
    if (tabHit == -1 && page) {
        for (const auto& [tile, entry] : tileEntries) {
            if (tile->GetParent() != page || !tile->IsShown()) continue;
            candidates.push_back({wxRect(tile->GetScreenPosition(), tile->GetSize()), entry.category_id});
            candidateTiles.push_back(tile);
        }
        pageRect = page->GetScreenRect();
    }
    const TileDropTarget target = FindTileDropTarget(screenPoint, tabHit, catalog.Categories(), candidates, pageRect,
                                                     catalog.SelectedCategoryId());
    AppTile* tile = target.tile >= 0 ? candidateTiles[static_cast<size_t>(target.tile)] : nullptr;

    if (dropIndicatorTile && dropIndicatorTile != tile) dropIndicatorTile->SetDropIndicator(TileDropIndicator::None);
    if (tabBar) tabBar->SetDropHighlight(target.tabIndex);
    dropTabIndex = target.tabIndex;
    dropCategoryId = target.categoryId;
    dropIndicatorTile = tile;
    dropAfter = target.after;
    if (tile) tile->SetDropIndicator(target.after ? TileDropIndicator::After : TileDropIndicator::Before);
}

void AppsPanel::EndTileDrag(const AppEntry&, const wxPoint& screenPoint) {
    if (!dragging) return;
    UpdateTileDrag(screenPoint);
    const AppEntry dragged = dragEntry;
    AppTile* const tile = dropIndicatorTile;
    const int64_t categoryId = dropCategoryId;
    const bool after = dropAfter;
    ResetDragState();
    dragging = false;

    if (categoryId == 0) {
        UpdateStatus();
        return;
    }
    int64_t anchorId = 0;
    if (tile) {
        if (const auto found = tileEntries.find(tile); found != tileEntries.end()) anchorId = found->second.id;
    }
    if (anchorId == dragged.id) {
        UpdateStatus();
        return;
    }
    if (const Status moved = appRepository.Move(dragged.id, categoryId, anchorId, after); !moved.Ok()) {
        wxMessageBox(U("移动应用失败：\n") + U(moved.ErrorText()), U("错误"), wxOK | wxICON_ERROR, Owner());
        UpdateStatus();
        return;
    }
    if (catalog.SelectedCategoryId() != 0 && categoryId != catalog.SelectedCategoryId()) {
        // The app left the shown category: its tile goes at once, before the queued reload.
        for (const auto& [t, entry] : tileEntries) {
            if (entry.id != dragged.id || !t->IsShown()) continue;
            t->Hide();
            break;
        }
        if (wxWindow* page = categoryBook ? categoryBook->GetCurrentPage() : nullptr) page->Layout();
    }
    wxString categoryName = U("分类");
    if (const Category* c = catalog.FindCategory(categoryId)) categoryName = U(c->name);
    // The reload destroys the tiles, the dropped one among them, whose mouse handler is still running.
    CallAfter([this, name = U(dragged.name), categoryName, from = dragged.category_id, to = categoryId] {
        CompleteTileDrag(name, categoryName, from, to);
    });
}

void AppsPanel::CompleteTileDrag(const wxString& name, const wxString& categoryName, int64_t oldCategoryId,
                                 int64_t newCategoryId) {
    LoadApps();
    if (oldCategoryId == newCategoryId) {
        SetStatusLine(wxString::Format(U("已调整「%s」的排序"), name));
    } else {
        SetStatusLine(wxString::Format(U("已移动到「%s」：%s"), categoryName, name));
    }
}

void AppsPanel::CancelTileDrag() {
    dragging = false;
    ResetDragState();
    dragEntry = AppEntry{};
    UpdateStatus();
}

void AppsPanel::ResetDragState() {
    if (dropIndicatorTile) dropIndicatorTile->SetDropIndicator(TileDropIndicator::None);
    dropIndicatorTile = nullptr;
    if (tabBar) tabBar->SetDropHighlight(-1);
    dropTabIndex = -1;
    dropCategoryId = 0;
    dropAfter = false;
}
