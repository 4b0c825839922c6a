/*
 * Settles on one target by fixed precedence: the tab bar first, then a tile, then the page's
 * background. The first that is hit decides alone, so a tab without a category ends the search
 * with an empty target.
 */
#include "ui/main/tile_drop_target.h"

TileDropTarget FindTileDropTarget(const wxPoint& screenPos, int tabHit, const std::vector<Category>& categories,
                                  const TileDropHit& tileHit, const std::optional<wxRect>& pageRect,
                                  int64_t currentCategoryId) {
    TileDropTarget target;
    if (tabHit != -1) {
        // A tab the bar knows but the list does not is no target at all.
        if (tabHit >= 0 && static_cast<size_t>(tabHit) < categories.size()) {
            target.tabIndex = tabHit;
            target.categoryId = categories[static_cast<size_t>(tabHit)].id;
        }
        return target;
    }
    if (tileHit.tile >= 0) {
        target.categoryId = tileHit.categoryId;
        target.tile = tileHit.tile;
        target.after = tileHit.after;
        return target;
    }
    // Without a current category, or with the pointer outside the page, categoryId stays 0.
    if (currentCategoryId != 0 && pageRect && pageRect->Contains(screenPos)) target.categoryId = currentCategoryId;
    return target;
}
