// Tile page geometry: cells and rows, the widened last tile of each row, the visible range for a
// scroll position, hit tests, arrow-key steps and drop slots.
#include <gtest/gtest.h>

#include "ui/main/tile_grid.h"

namespace {

// Seven 70 px tiles with 4 px around each on a page 304 px wide: two rows of three (the last of
// each widened to 140 px) and a row of one, 296 px wide.
const TileGrid kSeven = LayoutTileGrid(7, 70, 4, 304);

TEST(MainTileGrid, CellsWrapAtTheWidthAndTheLastOfEachRowReachesItsEnd) {
    EXPECT_EQ(kSeven.columns, 3);
    EXPECT_EQ(kSeven.rows, 3);
    EXPECT_EQ(TileGridHeight(kSeven), 3 * 78);
    const wxRect expected[] = {
        {4, 4, 70, 70},  {82, 4, 70, 70},  {160, 4, 140, 70},
        {4, 82, 70, 70}, {82, 82, 70, 70}, {160, 82, 140, 70},
        {4, 160, 296, 70},
    };
    for (int i = 0; i < 7; ++i) EXPECT_EQ(TileGridRect(kSeven, i), expected[i]) << i;
    EXPECT_TRUE(TileGridRect(kSeven, 7).IsEmpty());
    EXPECT_TRUE(TileGridRect(kSeven, -1).IsEmpty());

    struct Case {
        const char* what;
        int count, width, columns, rows;
        wxRect last;
    };
    const Case cases[] = {
        {"exactly three cells wide", 3, 234, 3, 1, {160, 4, 70, 70}},
        {"a pixel short of three", 3, 233, 2, 2, {4, 82, 225, 70}},
        {"narrower than one cell: one per row, not narrowed", 2, 50, 1, 2, {4, 82, 70, 70}},
        {"no tiles", 0, 300, 3, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TileGrid grid = LayoutTileGrid(c.count, 70, 4, c.width);
        EXPECT_EQ(grid.columns, c.columns);
        EXPECT_EQ(grid.rows, c.rows);
        EXPECT_EQ(TileGridRect(grid, c.count - 1), c.last);
    }
}

TEST(MainTileGrid, TheVisibleRangeCoversEveryRowTheViewTouches) {
    // 20 tiles of 3 per row: 7 rows of 78 px.
    const TileGrid grid = LayoutTileGrid(20, 70, 4, 304);
    struct Case {
        const char* what;
        int top, height, first, end;
    };
    const Case cases[] = {
        {"the first two rows", 0, 156, 0, 6},
        {"one pixel of the third row", 0, 157, 0, 9},
        {"scrolled into the second row", 100, 100, 3, 9},
        {"the last rows, the short one included", 400, 300, 15, 20},
        {"below every row", 600, 100, 0, 0},
        {"no height", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TileRange range = TileGridVisible(grid, c.top, c.height);
        EXPECT_EQ(range.first, c.first);
        EXPECT_EQ(range.end, c.end);
    }
    EXPECT_EQ(TileGridVisible(LayoutTileGrid(0, 70, 4, 304), 0, 500).end, 0);
}

TEST(MainTileGrid, HitsAndDropSlotsFindTheTileUnderThePoint) {
    struct Case {
        const char* what;
        wxPoint at;
        int index;
        bool after;
    };
    const Case cases[] = {
        {"first tile's first pixel", {4, 4}, 0, false},
        {"first tile's last pixel", {73, 73}, 0, true},
        {"left of the first tile's middle", {39, 30}, 0, false},
        {"just right of its middle", {40, 30}, 0, true},
        {"in the gap between two tiles", {76, 30}, -1, false},
        {"in the gap between two rows", {30, 76}, -1, false},
        {"the widened part of a row's last tile", {290, 90}, 5, true},
        {"the last row's wide tile", {250, 200}, 6, true},
        {"below the rows", {30, 240}, -1, false},
        {"right of the page", {310, 30}, -1, false},
        {"above the page", {30, -2}, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TileGridHitTest(kSeven, c.at), c.index);
        const TileDropSlot slot = TileGridDropSlot(kSeven, c.at);
        EXPECT_EQ(slot.index, c.index);
        EXPECT_EQ(slot.after, c.after);
    }
}

TEST(MainTileGrid, ArrowKeysStepInReadingOrderOrToTheNearestTileOfTheNextRow) {
    struct Case {
        int from, dx, dy, expected;
    };
    const Case cases[] = {
        {0, 1, 0, 1},   {2, 1, 0, 3},   {3, -1, 0, 2},  {0, -1, 0, -1}, {6, 1, 0, -1},
        {1, 0, 1, 4},   {4, 0, -1, 1},  {0, 0, -1, -1}, {6, 0, 1, -1},
        {6, 0, -1, 4},  // the wide last tile's centre (152) is nearest to the middle one (117)
        {5, 0, 1, 6},   {2, 0, 1, 5},
        {9, 1, 0, -1},  // not on the page
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TileGridStep(kSeven, c.from, c.dx, c.dy), c.expected)
            << c.from << " by " << c.dx << "," << c.dy;
    }
    // Equal distance: the leftmost wins. Four 20 px cells a row; below the second (centre 30) lie
    // the fifth (centre 10) and the widened sixth (20..79, centre 50).
    EXPECT_EQ(TileGridStep(LayoutTileGrid(6, 20, 0, 80), 1, 0, 1), 4);
}

}  // namespace
