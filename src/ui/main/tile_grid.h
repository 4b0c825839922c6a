// Geometry of a page of app tiles, computed without a window: square cells in rows from left to
// right, wrapped at the page's width, each with a border on all four sides, and the last tile of
// every row widened to the row's end. The page draws, hit-tests, scrolls and moves the focus with
// these functions alone.
#pragma once

#include <wx/gdicmn.h>

struct TileGrid {
    int count = 0;    // tiles on the page
    int columns = 1;  // tiles per full row, at least 1
    int rows = 0;
    int side = 0;    // edge of a tile in pixels
    int border = 0;  // space around every tile in pixels
    int width = 0;   // the page's client width the rows end at
};

// count tiles of side pixels with border pixels around each, wrapped at width.
TileGrid LayoutTileGrid(int count, int side, int border, int width);
// Distance between the tops (and the lefts) of two neighbouring cells.
inline int TileGridPitch(const TileGrid& grid) { return grid.side + 2 * grid.border; }
// Height of all rows: the page's scrollable height.
int TileGridHeight(const TileGrid& grid);
// The tile's rectangle in content coordinates (from the top of the first row); the last of each
// row reaches width - border. Empty for an index outside the page.
wxRect TileGridRect(const TileGrid& grid, int index);

struct TileRange {
    int first = 0;
    int end = 0;  // one past the last; first == end: none
};
// The tiles of the rows that a view of viewHeight pixels from content offset viewTop shows, in
// part or whole.
TileRange TileGridVisible(const TileGrid& grid, int viewTop, int viewHeight);
// The tile containing the content point, -1 for none (the gaps between tiles included).
int TileGridHitTest(const TileGrid& grid, const wxPoint& p);

// Arrow-key step from tile from: sideways (dy 0) to the tile before or after it in reading
// order, so Right from a row's last tile goes to the next row's first; up or down to the tile of
// the neighbouring row whose horizontal centre lies nearest to that of tile from, the leftmost on
// a tie. -1 when there is no such tile.
int TileGridStep(const TileGrid& grid, int from, int dx, int dy);

struct TileDropSlot {
    int index = -1;      // the tile under the point, -1 none
    bool after = false;  // the point is right of that tile's middle
};
// Where a tile dragged to the content point would go.
TileDropSlot TileGridDropSlot(const TileGrid& grid, const wxPoint& p);
