#include "ui/main/tile_drop_target.h"

namespace {
bool Inside(const wxRect& r, const wxPoint& p) {
    return p.x >= r.x && p.y >= r.y && p.x < r.x + r.width && p.y < r.y + r.height;
}
}  // namespace

TileDropTarget FindTileDropTarget(const wxPoint& screenPos, int tabHit, const std::vector<Category>& categories,
                                  const std::vector<TileDropCandidate>& tiles, const std::optional<wxRect>& pageRect,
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
    for (size_t i = 0; i < tiles.size(); ++i) {
        const wxRect& r = tiles[i].screenRect;
        if (!Inside(r, screenPos)) continue;
        target.categoryId = tiles[i].categoryId;
        target.tile = static_cast<int>(i);
        target.after = screenPos.x > r.x + r.width / 2;
        return target;
    }
    if (currentCategoryId != 0 && pageRect && Inside(*pageRect, screenPos)) target.categoryId = currentCategoryId;
    return target;
}
