// App tile sizes, layout, texts, drag threshold and launch debounce.
#include <gtest/gtest.h>

#include "core/wx_text.h"
#include "ui/main/tile_metrics.h"

namespace {

// ScaleDip takes a DPI: 96 is 100 %, where one DIP is one pixel, and 144 is 150 %. Fixed functions
// let the geometry be checked without a window.
const DipFn k100 = [](int d) { return ScaleDip(d, 96); };
const DipFn k150 = [](int d) { return ScaleDip(d, 144); };

// Sizes outside 32..180 are moved to the nearer limit, so 20 becomes 32 and 500 becomes 180.
TEST(KitTileMetrics, SizeIsClampedAndIconFollowsIt) {
    EXPECT_EQ(ClampTileSize(20), 32);
    EXPECT_EQ(ClampTileSize(500), 180);
    EXPECT_EQ(ClampTileSize(64), 64);
    struct Case {
        int tileSize;
        const DipFn* dip;
        int icon;
    };
    // The icon does not grow steadily with the tile. It drops from 25 to 20 between 47 and 48,
    // where the name starts to take room, and from 36 to 32 between 95 and 96, where the badge
    // does. At 150 % a 180 tile gives 91, not 60 * 1.5 = 90, so the 100 % result cannot simply be
    // scaled up.
    const Case cases[] = {
        {64, &k100, 24}, {180, &k100, 60}, {32, &k100, 17}, {47, &k100, 25},
        {48, &k100, 20},  // the floor of 20 DIP
        {95, &k100, 36}, {96, &k100, 32}, {100, &k100, 33},
        {64, &k150, 36}, {180, &k150, 91},
    };
    for (const Case& c : cases) {
        // Sizes 64 and 180 occur at both scales; the expected icon in the failure text tells them
        // apart.
        SCOPED_TRACE(c.tileSize);
        EXPECT_EQ(TileIconSize(c.tileSize, *c.dip), c.icon);
    }
}

TEST(KitTileMetrics, NameAndBadgeByTileSize) {
    const Hotkey key{3, 'K'};
    // The name font steps at 64 and 96, so both sides of each step are checked.
    EXPECT_EQ(TileNameFontDelta(40), -1);
    EXPECT_EQ(TileNameFontDelta(63), -1);
    EXPECT_EQ(TileNameFontDelta(64), 0);
    EXPECT_EQ(TileNameFontDelta(95), 0);
    EXPECT_EQ(TileNameFontDelta(96), 1);
    EXPECT_FALSE(TileShowsName(40));
    EXPECT_TRUE(TileShowsName(48));
    EXPECT_FALSE(TileShowsBadge(80, key));
    EXPECT_TRUE(TileShowsBadge(96, key));
    // Key code 0 means no hotkey, so even the largest tile has no badge.
    EXPECT_FALSE(TileShowsBadge(180, Hotkey{3, 0}));
}

TEST(KitTileMetrics, StackedLayoutIsCentredInTheCard) {
    // A 100 DIP tile: card 3..96, icon 33, name 60x15, badge 50x20.
    const wxRect card = TileCardRect(wxSize(100, 100), k100);
    EXPECT_EQ(card, wxRect(3, 3, 94, 94));
    // wxRect::GetRight is the last pixel inside the rectangle: 3 + 94 - 1 = 96.
    EXPECT_EQ(card.GetRight(), 96);
    const TileLayout withBadge = ComputeTileLayout(card, 100, 33, {60, 15}, {50, 20}, k100);
    // 33 + (15 + 6) + (20 + 6) = 80 high, so the icon starts (94 - 80) / 2 = 7 below the card top.
    EXPECT_EQ(withBadge.icon, wxPoint(3 + 30, 3 + 7));
    // Centred by integer halving: (94 - 60) / 2 = 17 across; down, the icon's top 10 plus its
    // height 33 plus a gap of 6 gives 49.
    EXPECT_EQ(withBadge.name, wxPoint(3 + 17, 10 + 33 + 6));
    EXPECT_EQ(withBadge.badge, wxRect(3 + 22, 49 + 15 + 6, 50, 20));

    // An empty badge size drops the badge and its gap too: 33 + 15 + 6 = 54 high.
    const TileLayout plain = ComputeTileLayout(card, 100, 33, {60, 15}, {0, 0}, k100);
    EXPECT_EQ(plain.icon.y, 3 + (94 - 54) / 2);
    EXPECT_TRUE(plain.badge.IsEmpty());

    // Below 48 DIP the icon stands alone in the middle.
    const wxRect small = TileCardRect(wxSize(40, 40), k100);
    const TileLayout iconOnly = ComputeTileLayout(small, 40, 22, {30, 15}, {0, 0}, k100);
    // The name size passed in is ignored at this tile size: (34 - 22) / 2 = 6 on both axes.
    EXPECT_EQ(iconOnly.icon, wxPoint(3 + 6, 3 + 6));
}

TEST(KitTileMetrics, MarksAndLimits) {
    const wxRect card = TileCardRect(wxSize(64, 64), k100);  // 3..60
    EXPECT_EQ(TileNameMaxWidth(card, k100), 58 - 12);
    EXPECT_EQ(TileBadgeTextMaxWidth(card, k100), 58 - 12 - 18);
    const TileMissingMark big = ComputeTileMissingMark(card, 64, k100);
    EXPECT_EQ(big.radius, 7);
    EXPECT_EQ(big.centre, wxPoint(60 - 7 - 3, 3 + 7 + 3));
    // The card is still that of the 64 tile, so the smaller radius comes from the tile size
    // argument alone.
    EXPECT_EQ(ComputeTileMissingMark(card, 40, k100).radius, 5);
    EXPECT_EQ(TileDropBarX(card, TileDropIndicator::Before, k100), 4);
    EXPECT_EQ(TileDropBarX(card, TileDropIndicator::After, k100), 59);
    // A value that is neither Before nor After is placed like After.
    EXPECT_EQ(TileDropBarX(card, static_cast<TileDropIndicator>(7), k100), 59);
}

TEST(KitTileMetrics, DragStartsAtFivePixelsInEitherAxis) {
    const wxPoint press(100, 100);
    // Each axis is compared by itself: 4 and 4 do not start a drag although the diagonal is about
    // 5.7.
    EXPECT_FALSE(IsTileDragStart(press, {104, 104}, 5));
    EXPECT_FALSE(IsTileDragStart(press, {96, 96}, 5));
    EXPECT_TRUE(IsTileDragStart(press, {105, 100}, 5));
    EXPECT_TRUE(IsTileDragStart(press, {100, 95}, 5));
    EXPECT_FALSE(IsTileDragStart(press, {107, 100}, 8));  // 5 DIP at 150 % is 8 pixels
}

TEST(KitTileMetrics, LaunchDebounceSpansHalfASecond) {
    int64_t last = 0;
    const int64_t t0 = 7'000'000'000;
    EXPECT_TRUE(AcceptLaunch(last, t0));
    // Times are in nanoseconds. A refused call must leave the stored time alone, otherwise the
    // launch at 600 ms would be measured from the refused one at 499.999999 ms and refused as
    // well.
    EXPECT_FALSE(AcceptLaunch(last, t0 + 300'000'000));
    EXPECT_FALSE(AcceptLaunch(last, t0 + 499'999'999));
    EXPECT_TRUE(AcceptLaunch(last, t0 + 600'000'000));
    EXPECT_FALSE(AcceptLaunch(last, t0 + 900'000'000));  // counted from the last accepted one
    int64_t fresh = 0;
    // A stored 0 stands for no launch yet; taken as a real time, it would be 1 ns ago and block
    // this one.
    EXPECT_TRUE(AcceptLaunch(fresh, 1));  // a new tile accepts at once
}

TEST(KitTileMetrics, NameAndTooltipTexts) {
    AppEntry e;
    e.name = "Tom & Jerry";
    e.target = "C:\\Games\\tj.exe";
    // The ampersand stays single, as this text is not escaped for a label that reads it as a
    // mnemonic mark.
    EXPECT_EQ(TileNameText(e), "Tom & Jerry");
    // The exact comparison also proves that an entry without category and hotkey gets no lines for
    // them.
    EXPECT_EQ(TileTooltip(e, false),
              U("Tom & Jerry\nC:\\Games\\tj.exe\n\xE6\x96\xB9\xE5\x90\x91\xE9\x94\xAE"
                "\xE9\x80\x89\xE6\x8B\xA9 \xC2\xB7 Enter \xE5\x90\xAF\xE5\x8A\xA8"));

    e.pinned = true;
    e.category_name = "Work";
    e.hotkey = {3, 'T'};
    const wxString tip = TileTooltip(e, true);
    const wxString star = U("\xE2\x98\x85 ");
    EXPECT_EQ(TileNameText(e), star + "Tom & Jerry");
    EXPECT_TRUE(tip.StartsWith(star + "Tom & Jerry\nC:\\Games\\tj.exe\n"));
    EXPECT_NE(tip.Find(U(": Work\n")), wxNOT_FOUND);
    EXPECT_NE(tip.Find(": Ctrl+Alt+T\n"), wxNOT_FOUND);
    // The missing-target line comes last and starts with U+26A0 (no variation selector).
    EXPECT_TRUE(tip.AfterLast('\n').StartsWith(U("\xE2\x9A\xA0 ")));
}

}  // namespace
