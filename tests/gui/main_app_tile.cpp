// AppTile: launching by click, double click and Enter, the drag steps, keys, the context menu and
// how it paints its states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_platform/fake_file_icon.h"
#include "kit_fixture.h"
#include "ui/main/app_tile.h"
#include "ui/main/icon_cache.h"
#include "ui/main/tile_metrics.h"

namespace {

using kittest::SendKey;
using kittest::SendMouse;

class KitAppTile : public kittest::KitFrame {
protected:
    void SetUp() override {
        KitFrame::SetUp();
        fake_platform::FileIcons().Reset();
        entry.id = 7;
        entry.name = "Editor";
        entry.target = "/opt/editor/bin/editor";
        entry.hotkey = {3, 'E'};
    }
    void TearDown() override {
        fake_platform::FileIcons().Reset();
        KitFrame::TearDown();
    }

    AppTile* Make(int size = 64, bool doubleClick = false, bool missing = false, bool withDrag = true) {
        AppTile::DragHandlers drag;
        if (withDrag) {
            drag.begin = [this](const AppEntry& e, const wxPoint&) { steps.push_back("begin " + e.name); };
            drag.move = [this](const AppEntry&, const wxPoint& p) { steps.push_back("move " + std::to_string(p.x)); };
            drag.drop = [this](const AppEntry&, const wxPoint&) { steps.push_back("drop"); };
            drag.cancel = [this] { steps.push_back("cancel"); };
        }
        auto* tile = new AppTile(
            host, entry, [this](const AppEntry& e) { launches.push_back(e.id); },
            [this](const AppEntry& e) { menus.push_back(e.id); }, drag, size, doubleClick, missing, icons);
        const int side = tile->GetMinSize().x;
        return Place(tile, wxSize(side, side));
    }
    // A mouse event at a client point; motions carry the held left button.
    void Mouse(AppTile* tile, wxEventType type, wxPoint p, bool left = false) { SendMouse(tile, type, p, left); }

    AppEntry entry;
    IconCache icons;
    std::vector<int64_t> launches;
    std::vector<int64_t> menus;
    std::vector<std::string> steps;
};

TEST_F(KitAppTile, SizeIsClampedAndTheIconComesFromTheTargetAtTheFirstPaint) {
    EXPECT_EQ(Make(20)->GetMinSize(), wxSize(32, 32));
    AppTile* tile = Make(500);
    EXPECT_EQ(tile->GetMinSize(), wxSize(180, 180));
    EXPECT_TRUE(fake_platform::FileIcons().shellIconPaths.empty());
    guitest::CaptureClient(tile);
    ASSERT_FALSE(fake_platform::FileIcons().shellIconPaths.empty());
    EXPECT_EQ(fake_platform::FileIcons().shellIconPaths.back(), entry.target);
    EXPECT_TRUE(Make()->AcceptsFocus());
}

TEST_F(KitAppTile, SingleClickLaunchesOnReleaseOfAPressOnTheTile) {
    AppTile* tile = Make();
    kittest::Click(tile, {30, 30}, {32, 31});
    EXPECT_EQ(launches, std::vector<int64_t>{7});
    EXPECT_FALSE(tile->HasCapture());

    // A release without a press on this tile (the press began elsewhere) launches nothing.
    AppTile* other = Make();
    Mouse(other, wxEVT_LEFT_UP, {30, 30});
    EXPECT_TRUE(launches.size() == 1);

    // The double-click event is passed on in single-click mode.
    wxMouseEvent dclick(wxEVT_LEFT_DCLICK);
    dclick.SetPosition({30, 30});
    other->HandleWindowEvent(dclick);
    EXPECT_TRUE(dclick.GetSkipped());
}

TEST_F(KitAppTile, ActivationsWithinHalfASecondCountOnce) {
    AppTile* tile = Make();
    kittest::Click(tile, {30, 30}, {30, 30});
    kittest::Click(tile, {30, 30}, {30, 30});  // the second release of a double click
    EXPECT_FALSE(SendKey(tile, wxEVT_KEY_DOWN, WXK_RETURN));
    EXPECT_EQ(launches.size(), 1u);
    // A new tile starts afresh; the keypad's Enter launches too.
    AppTile* fresh = Make();
    EXPECT_FALSE(SendKey(fresh, wxEVT_KEY_DOWN, WXK_NUMPAD_ENTER));
    EXPECT_EQ(launches.size(), 2u);
}

TEST_F(KitAppTile, DoubleClickModeLaunchesOnlyOnADoubleClickInside) {
    AppTile* tile = Make(64, true);
    kittest::Click(tile, {30, 30}, {30, 30});
    EXPECT_TRUE(launches.empty());
    Mouse(tile, wxEVT_LEFT_DOWN, {30, 30}, true);
    Mouse(tile, wxEVT_LEFT_DCLICK, {200, 30}, true);  // outside
    EXPECT_TRUE(launches.empty());
    EXPECT_FALSE(tile->HasCapture());
    Mouse(tile, wxEVT_LEFT_DCLICK, {30, 30}, true);
    EXPECT_EQ(launches.size(), 1u);
    Mouse(tile, wxEVT_LEFT_UP, {30, 30});
    EXPECT_EQ(launches.size(), 1u);
}

TEST_F(KitAppTile, DragStartsAtFivePixelsAndNeverLaunches) {
    AppTile* tile = Make();
    // 4 pixels in both axes is still a click.
    Mouse(tile, wxEVT_LEFT_DOWN, {20, 20}, true);
    Mouse(tile, wxEVT_MOTION, {24, 24}, true);
    Mouse(tile, wxEVT_LEFT_UP, {24, 24});
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(launches.size(), 1u);

    AppTile* second = Make();
    Mouse(second, wxEVT_LEFT_DOWN, {20, 20}, true);
    Mouse(second, wxEVT_MOTION, {25, 20}, true);
    const int screenX = second->ClientToScreen(wxPoint(25, 20)).x;
    EXPECT_EQ(steps, (std::vector<std::string>{"begin Editor", "move " + std::to_string(screenX)}));
    Mouse(second, wxEVT_MOTION, {60, 20}, true);
    EXPECT_EQ(steps.size(), 3u);
    Mouse(second, wxEVT_LEFT_UP, {30, 20});  // back over the tile, single-click mode: still no launch
    EXPECT_EQ(steps.back(), "drop");
    EXPECT_EQ(launches.size(), 1u);
    EXPECT_FALSE(second->HasCapture());
}

TEST_F(KitAppTile, ADragWithoutHandlersStillSuppressesTheLaunch) {
    AppTile* tile = Make(64, false, false, false);
    Mouse(tile, wxEVT_LEFT_DOWN, {20, 20}, true);
    Mouse(tile, wxEVT_MOTION, {20, 30}, true);
    Mouse(tile, wxEVT_LEFT_UP, {20, 20});
    EXPECT_TRUE(launches.empty());
}

TEST_F(KitAppTile, LosingTheCaptureCancelsADragOnce) {
    AppTile* tile = Make();
    Mouse(tile, wxEVT_LEFT_DOWN, {20, 20}, true);
    kittest::LoseCapture(tile);  // no drag yet: nothing to cancel
    EXPECT_TRUE(steps.empty());

    Mouse(tile, wxEVT_LEFT_DOWN, {20, 20}, true);
    Mouse(tile, wxEVT_MOTION, {40, 20}, true);
    kittest::LoseCapture(tile);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "cancel"), 1);
    Mouse(tile, wxEVT_LEFT_UP, {20, 20});  // the release after that neither drops nor launches
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "drop"), 0);
    EXPECT_TRUE(launches.empty());
}

TEST_F(KitAppTile, ArrowsGoToTheNavigateHandlerAndAreConsumed) {
    AppTile* tile = Make();
    EXPECT_FALSE(SendKey(tile, wxEVT_KEY_DOWN, WXK_LEFT));  // no handler: consumed, nothing happens
    std::vector<std::pair<int, int>> moves;
    tile->SetNavigateHandler([&](AppTile* from, int dx, int dy) {
        EXPECT_EQ(from, tile);
        moves.emplace_back(dx, dy);
    });
    for (int key : {WXK_LEFT, WXK_RIGHT, WXK_UP, WXK_DOWN}) EXPECT_FALSE(SendKey(tile, wxEVT_KEY_DOWN, key));
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}));
    EXPECT_TRUE(SendKey(tile, wxEVT_KEY_DOWN, 'A'));
}

TEST_F(KitAppTile, ContextMenuComesAfterTheMouseEvent) {
    AppTile* tile = Make();
    Mouse(tile, wxEVT_RIGHT_UP, {30, 30});
    EXPECT_TRUE(menus.empty());
    ASSERT_TRUE(guitest::PumpUntil([&] { return !menus.empty(); }));
    EXPECT_EQ(menus, std::vector<int64_t>{7});
}

TEST_F(KitAppTile, CardColoursFollowHoverAndFocus) {
    AppTile* tile = Make(64);
    // Card 3..60; the outline is probed in a band, the fill well inside, left of the icon.
    const wxRect leftEdge(2, 30, 4, 1);
    wxImage shot = guitest::CaptureClient(tile);
    EXPECT_PIXEL(shot, 8, 30, ThemeSurface);
    EXPECT_GT(guitest::CountPixelsNear(shot, leftEdge, ThemeBorder), 0);
    EXPECT_PIXEL(shot, 0, 0, ThemeBackground);

    Mouse(tile, wxEVT_ENTER_WINDOW, {30, 30});
    shot = guitest::CaptureClient(tile);
    EXPECT_PIXEL(shot, 8, 30, ThemeSurfaceAlt);
    EXPECT_EQ(guitest::CountPixelsNear(shot, leftEdge, ThemeAccent), 1);  // 1 pixel wide
    Mouse(tile, wxEVT_LEAVE_WINDOW, {90, 30});

    tile->SetFocus();
    ASSERT_TRUE(guitest::PumpUntil([&] { return tile->HasFocus(); }));
    shot = guitest::CaptureClient(tile);
    EXPECT_PIXEL(shot, 8, 30, ThemeSurfaceAlt);
    EXPECT_EQ(guitest::CountPixelsNear(shot, leftEdge, ThemeAccent), 2);  // 2 DIP wide when focused
}

TEST_F(KitAppTile, MissingMarkAndDropBars) {
    AppTile* tile = Make(64, false, true);
    const DipFn dip = [](int d) { return d; };
    const wxRect card = TileCardRect(wxSize(64, 64), dip);
    const TileMissingMark mark = ComputeTileMissingMark(card, 64, dip);
    kittest::PaintCounter paints(tile);
    wxImage shot = guitest::CaptureClient(tile);
    EXPECT_PIXEL(shot, mark.centre.x - mark.radius / 2 - 1, mark.centre.y, wxColour(194, 65, 12));
    EXPECT_PIXEL(shot, mark.centre.x, mark.centre.y - 1, *wxWHITE);  // the exclamation mark's stroke

    const int mid = card.y + card.height / 2;
    for (TileDropIndicator indicator : {TileDropIndicator::Before, TileDropIndicator::After}) {
        SCOPED_TRACE(static_cast<int>(indicator));
        tile->SetDropIndicator(indicator);
        shot = guitest::CaptureClient(tile);
        const int x = TileDropBarX(card, indicator, dip);
        EXPECT_PIXEL(shot, x, mid, ThemeAccent);
        // On the bar's column, clear of the outline.
        const int inner = indicator == TileDropIndicator::Before ? x + 1 : x - 1;
        EXPECT_PIXEL(shot, inner, mid, ThemeAccent);
        EXPECT_PIXEL(shot, inner, card.y + 7, ThemeSurface);  // the bar starts 10 DIP in
    }
    paints.Repaints();
    tile->SetDropIndicator(TileDropIndicator::After);  // unchanged: no repaint
    EXPECT_EQ(paints.Repaints(), 0);
    tile->SetDropIndicator(TileDropIndicator::None);
    EXPECT_GT(paints.Repaints(), 0);
}

TEST_F(KitAppTile, TheHotkeyBadgeAppearsOnLargeTilesOnly) {
    // The badge is the only soft-accent area of a tile: look for it along the middle column.
    auto hasBadge = [this](int size) {
        AppTile* tile = Make(size);
        const wxImage shot = guitest::CaptureClient(tile);
        const int side = tile->GetClientSize().x;
        return guitest::CountPixelsNear(shot, wxRect(side / 2 - 6, 0, 12, side), ThemeAccentSoft, 2) > 0;
    };
    EXPECT_FALSE(hasBadge(80));
    EXPECT_TRUE(hasBadge(100));
    entry.hotkey = {};
    EXPECT_FALSE(hasBadge(100));
}

}  // namespace
