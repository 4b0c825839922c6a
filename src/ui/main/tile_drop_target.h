// Where a dragged tile would land: on a category tab (the end of that category), before or after
// a tile of the shown page (the side of its middle the pointer is on), or on the empty part of the
// shown page (the end of the shown category).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <wx/gdicmn.h>

#include "store/category.h"

// The tile of the shown page under the pointer, as the page's own hit test found it.
struct TileDropHit {
    int tile = -1;           // index on the page, -1 none
    bool after = false;      // the pointer is right of that tile's middle
    int64_t categoryId = 0;  // that tile's category
};

struct TileDropTarget {
    int tabIndex = -1;       // highlighted tab, -1 none
    int64_t categoryId = 0;  // where the app would go; 0 when a drop now does nothing
    int tile = -1;           // index on the page of the tile showing the drop bar, -1 none
    bool after = false;      // the app goes after that tile
};

// tabHit: the tab bar's hit test at the point (-1 for none, or when there is no tab bar).
// tileHit: the shown page's tile at the point. pageRect: the selected page's screen rectangle,
// when there is a selected page.
TileDropTarget FindTileDropTarget(const wxPoint& screenPos, int tabHit, const std::vector<Category>& categories,
                                  const TileDropHit& tileHit, const std::optional<wxRect>& pageRect,
                                  int64_t currentCategoryId);
