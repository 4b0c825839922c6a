/*
 * Works out every tile's place from its index by arithmetic, so nothing is kept per tile.
 * LayoutTileGrid clamps its input and fixes the columns and rows; the grid it returns has a pitch
 * and a column count of at least 1, which the other functions divide by. TileGridRect alone knows
 * about the widened last tile, and the hit test, the focus step and the drop slot go through it so
 * that they agree.
 */
#include "ui/main/tile_grid.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

TileGrid LayoutTileGrid(int count, int side, int border, int width) {
    TileGrid grid;
    grid.count = std::max(count, 0);
    grid.side = std::max(side, 1);
    grid.border = std::max(border, 0);
    grid.width = std::max(width, 0);
    // A cell goes on the row while it fits whole; a row always holds one.
    grid.columns = std::max(1, grid.width / TileGridPitch(grid));
    // Rounds up: 7 tiles in 3 columns give (7 + 2) / 3 = 3 rows, and no tiles give 0.
    grid.rows = (grid.count + grid.columns - 1) / grid.columns;
    return grid;
}

int TileGridHeight(const TileGrid& grid) { return grid.rows * TileGridPitch(grid); }

wxRect TileGridRect(const TileGrid& grid, int index) {
    if (index < 0 || index >= grid.count) return wxRect();
    const int pitch = TileGridPitch(grid);
    const int column = index % grid.columns;
    wxRect rect(column * pitch + grid.border, index / grid.columns * pitch + grid.border, grid.side, grid.side);
    const bool lastOfRow = column == grid.columns - 1 || index == grid.count - 1;
    // With side 64, border 4 and width 250 the pitch is 72 and a row holds 3; the third tile
    // starts at 148 and widens to 250 - 4 - 148 = 98. On a page narrower than one cell, max keeps
    // the full side.
    if (lastOfRow) rect.width = std::max(rect.width, grid.width - grid.border - rect.x);
    return rect;
}

TileRange TileGridVisible(const TileGrid& grid, int viewTop, int viewHeight) {
    TileRange range;
    if (grid.count == 0 || viewHeight <= 0) return range;
    const int pitch = TileGridPitch(grid);
    const int firstRow = std::max(0, viewTop / pitch);
    const int lastRow = std::min(grid.rows - 1, (viewTop + viewHeight - 1) / pitch);
    // Division rounds towards zero, so a view ending just above the content would still come out
    // as row 0; its bottom edge is therefore tested as well.
    if (viewTop + viewHeight <= 0 || firstRow > lastRow) return range;
    range.first = firstRow * grid.columns;
    range.end = std::min(grid.count, (lastRow + 1) * grid.columns);
    return range;
}

int TileGridHitTest(const TileGrid& grid, const wxPoint& p) {
    if (grid.count == 0 || p.x < 0 || p.y < 0) return -1;
    const int pitch = TileGridPitch(grid);
    const int row = p.y / pitch;
    if (row >= grid.rows) return -1;
    // Right of a row's last cell lies that row's widened last tile.
    const int rowFirst = row * grid.columns;
    const int rowLast = std::min(grid.count, rowFirst + grid.columns) - 1;
    const int index = std::min(rowFirst + p.x / pitch, rowLast);
    // The cell found includes its border, so a point in the gap is turned away here.
    return TileGridRect(grid, index).Contains(p) ? index : -1;
}

int TileGridStep(const TileGrid& grid, int from, int dx, int dy) {
    if (from < 0 || from >= grid.count) return -1;
    if (dy == 0) {
        const int target = from + dx;
        return target >= 0 && target < grid.count ? target : -1;
    }
    const int row = from / grid.columns + dy;
    if (row < 0 || row >= grid.rows) return -1;
    const wxRect own = TileGridRect(grid, from);
    // The widened width counts: a lone fourth tile in that 250 pixel grid has its centre at 125,
    // so Up goes to the second tile (centre 108).
    const int centre = own.x + own.width / 2;
    int best = -1;
    int bestDistance = INT_MAX;
    const int end = std::min(grid.count, (row + 1) * grid.columns);
    for (int i = row * grid.columns; i < end; ++i) {
        const wxRect r = TileGridRect(grid, i);
        const int distance = std::abs(r.x + r.width / 2 - centre);
        if (distance < bestDistance) {  // strict: on a tie the leftmost stays
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

TileDropSlot TileGridDropSlot(const TileGrid& grid, const wxPoint& p) {
    TileDropSlot slot;
    slot.index = TileGridHitTest(grid, p);
    if (slot.index >= 0) {
        const wxRect r = TileGridRect(grid, slot.index);
        // Strict: a point exactly on the middle still means before.
        slot.after = p.x > r.x + r.width / 2;
    }
    return slot;
}
