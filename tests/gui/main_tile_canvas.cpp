// TileCanvas: a page of tiles driven with real events. Launching by click, double click and
// Enter, the drag steps, arrow keys and Tab, the context menu, tooltips, how each tile paints its
// states, that only what is in view is painted and a refill repaints only the tiles it changed, and
// what screen readers are shown.
#include <gtest/gtest.h>

#include <wx/access.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/region.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "fake_platform/fake_file_icon.h"
#include "fake_platform/fake_held_picture.h"
#include "fake_platform/fake_paint_area.h"
#include "fake_platform/fake_tooltip.h"
#include "kit_fixture.h"
#include "ui/main/icon_cache.h"
#include "ui/main/tile_canvas.h"
#include "ui/main/tile_metrics.h"

namespace {

using kittest::SendKey;
using kittest::SendMouse;

class KitTileCanvas : public kittest::KitFrame {
protected:
    void SetUp() override {
        KitFrame::SetUp();
        fake_platform::FileIcons().Reset();
        fake_platform::Tooltips().Reset();
        fake_platform::PaintClip().reset();
        entries.reserve(100);  // the pages point into it
        entry.id = 7;
        entry.name = "Editor";
        entry.target = "/opt/editor/bin/editor";
        entry.hotkey = {3, 'E'};
    }
    void TearDown() override {
        fake_platform::FileIcons().Reset();
        fake_platform::Tooltips().Reset();
        fake_platform::PaintClip().reset();
        fake_platform::DrawOutsideRepaints() = false;
        fake_platform::HeldPictures().Reset();
        KitFrame::TearDown();
    }

    // A page of count tiles made from entry (ids 7, 8, ...), just wide enough for one tile unless
    // a size is given.
    TileCanvas* Make(int size = 64, bool doubleClick = false, bool missing = false, bool withDrag = true, int count = 1,
                     wxSize pageSize = wxDefaultSize) {
        AppTile::Callbacks callbacks;
        callbacks.onLaunch = [this](const AppEntry& e) { launches.push_back(e.id); };
        callbacks.onContextMenu = [this](const AppEntry& e, const wxPoint& at) {
            menus.push_back(e.id);
            menuPoints.push_back(at);
        };
        if (withDrag) {
            callbacks.drag.begin = [this](const AppEntry& e, const wxPoint&) { steps.push_back("begin " + e.name); };
            callbacks.drag.move = [this](const AppEntry&, const wxPoint& p) {
                steps.push_back("move " + std::to_string(p.x));
            };
            callbacks.drag.drop = [this](const AppEntry&, const wxPoint&) { steps.push_back("drop"); };
            callbacks.drag.cancel = [this] { steps.push_back("cancel"); };
        }
        auto* canvas = new TileCanvas(host, callbacks, icons, texts);
        canvas->SetMissingTest([missing](const AppEntry&) { return missing; });
        std::vector<const AppEntry*> page;
        for (int i = 0; i < count; ++i) {
            AppEntry e = entry;
            e.id = entry.id + i;
            if (i > 0) e.target += std::to_string(i);
            entries.push_back(e);
            page.push_back(&entries.back());
        }
        const int side = host->FromDIP(ClampTileSize(size)) + 2 * host->FromDIP(4);
        Place(canvas, pageSize == wxDefaultSize ? wxSize(side, side) : pageSize);
        canvas->SetTiles(page, size, doubleClick);
        return canvas;
    }
    // A client point inside tile index, offset from its top-left corner.
    static wxPoint At(const TileCanvas* canvas, int index, wxPoint offset) {
        return canvas->TileRect(index).GetPosition() + offset;
    }
    // A mouse event at a client point; motions carry the held left button.
    void Mouse(TileCanvas* canvas, wxEventType type, wxPoint p, bool left = false) { SendMouse(canvas, type, p, left); }

    AppEntry entry;
    std::vector<AppEntry> entries;
    IconCache icons;
    AppTileTextCache texts;
    std::vector<int64_t> launches;
    std::vector<int64_t> menus;
    std::vector<wxPoint> menuPoints;  // screen points; wxDefaultPosition at the pointer
    std::vector<std::string> steps;
};

TEST_F(KitTileCanvas, SizeIsClampedAndOnlyTheTilesInViewAskForTheirIcons) {
    EXPECT_EQ(Make(20)->TileRect(0).GetSize(), wxSize(32, 32));
    TileCanvas* large = Make(500);
    EXPECT_EQ(large->TileRect(0).GetSize(), wxSize(180, 180));
    EXPECT_TRUE(fake_platform::FileIcons().shellIconPaths.empty());  // nothing painted yet
    guitest::CaptureClient(large);
    ASSERT_FALSE(fake_platform::FileIcons().shellIconPaths.empty());
    EXPECT_EQ(fake_platform::FileIcons().shellIconPaths.back(), entry.target);
    EXPECT_TRUE(large->AcceptsFocus());

    // 40 tiles of 64 DIP on a page two tiles wide and three rows high: the first rows' icons only.
    fake_platform::FileIcons().Reset();
    TileCanvas* many = Make(64, false, false, true, 40, host->FromDIP(wxSize(150, 220)));
    guitest::CaptureClient(many);
    const TileRange shown = many->VisibleTiles();
    EXPECT_EQ(shown.first, 0);
    EXPECT_LT(shown.end, 10);
    size_t inView = 0;  // tiles of which some part lies inside the page's client area
    for (int i = shown.first; i < shown.end; ++i) inView += many->TileRect(i).Intersects(wxRect(many->GetClientSize()));
    const auto& asked = fake_platform::FileIcons().shellIconPaths;
    EXPECT_GE(inView, 3u);
    EXPECT_EQ(asked.size(), inView);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), entry.target + "39"), 0);

    // Scrolled to the end, the last tiles are painted and ask too.
    many->ScrollTileIntoView(39);
    guitest::CaptureClient(many);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), entry.target + "39"), 1);
    EXPECT_GT(many->VisibleTiles().first, 0);

    TileCanvas* empty = Make(64, false, false, true, 0);
    EXPECT_FALSE(empty->AcceptsFocus());
}

TEST_F(KitTileCanvas, SingleClickLaunchesOnReleaseOfAPressOnTheSameTile) {
    TileCanvas* canvas = Make(64, false, false, true, 2, host->FromDIP(wxSize(160, 80)));
    kittest::Click(canvas, At(canvas, 0, {30, 30}), At(canvas, 0, {32, 31}));
    EXPECT_EQ(launches, std::vector<int64_t>{7});
    EXPECT_FALSE(canvas->HasCapture());

    // A release without a press (the press began elsewhere), or over another tile, launches nothing.
    Mouse(canvas, wxEVT_LEFT_UP, At(canvas, 1, {30, 30}));
    kittest::Click(canvas, At(canvas, 0, {30, 30}), At(canvas, 1, {30, 30}));
    EXPECT_EQ(launches.size(), 1u);

    // The double-click event is passed on in single-click mode.
    wxMouseEvent dclick(wxEVT_LEFT_DCLICK);
    dclick.SetPosition(At(canvas, 1, {30, 30}));
    canvas->HandleWindowEvent(dclick);
    EXPECT_TRUE(dclick.GetSkipped());
}

TEST_F(KitTileCanvas, ActivationsOfOneTileWithinHalfASecondCountOnce) {
    TileCanvas* canvas = Make(64, false, false, true, 2, host->FromDIP(wxSize(160, 80)));
    kittest::Click(canvas, At(canvas, 0, {30, 30}), At(canvas, 0, {30, 30}));
    kittest::Click(canvas, At(canvas, 0, {30, 30}), At(canvas, 0, {30, 30}));  // the second release of a double click
    EXPECT_FALSE(SendKey(canvas, wxEVT_KEY_DOWN, WXK_RETURN));                 // the clicked tile has the focus
    EXPECT_EQ(launches, std::vector<int64_t>{7});
    // Another tile has its own half second; the keypad's Enter launches too.
    EXPECT_FALSE(SendKey(canvas, wxEVT_KEY_DOWN, WXK_RIGHT));
    EXPECT_FALSE(SendKey(canvas, wxEVT_KEY_DOWN, WXK_NUMPAD_ENTER));
    EXPECT_EQ(launches, (std::vector<int64_t>{7, 8}));
}

TEST_F(KitTileCanvas, DoubleClickModeLaunchesOnlyOnADoubleClickOnATile) {
    TileCanvas* canvas = Make(64, true);
    kittest::Click(canvas, {30, 30}, {30, 30});
    EXPECT_TRUE(launches.empty());
    Mouse(canvas, wxEVT_LEFT_DOWN, {30, 30}, true);
    Mouse(canvas, wxEVT_LEFT_DCLICK, {200, 30}, true);  // outside
    EXPECT_TRUE(launches.empty());
    EXPECT_FALSE(canvas->HasCapture());
    Mouse(canvas, wxEVT_LEFT_DCLICK, {30, 30}, true);
    EXPECT_EQ(launches.size(), 1u);
    Mouse(canvas, wxEVT_LEFT_UP, {30, 30});
    EXPECT_EQ(launches.size(), 1u);
}

TEST_F(KitTileCanvas, DragStartsAtFivePixelsAndNeverLaunches) {
    TileCanvas* canvas = Make();
    // 4 pixels in both axes is still a click.
    Mouse(canvas, wxEVT_LEFT_DOWN, {20, 20}, true);
    Mouse(canvas, wxEVT_MOTION, {24, 24}, true);
    Mouse(canvas, wxEVT_LEFT_UP, {24, 24});
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(launches.size(), 1u);

    TileCanvas* second = Make();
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

TEST_F(KitTileCanvas, ADragWithoutHandlersStillSuppressesTheLaunch) {
    TileCanvas* canvas = Make(64, false, false, false);
    Mouse(canvas, wxEVT_LEFT_DOWN, {20, 20}, true);
    Mouse(canvas, wxEVT_MOTION, {20, 30}, true);
    Mouse(canvas, wxEVT_LEFT_UP, {20, 20});
    EXPECT_TRUE(launches.empty());
}

TEST_F(KitTileCanvas, LosingTheCaptureCancelsADragOnce) {
    TileCanvas* canvas = Make();
    Mouse(canvas, wxEVT_LEFT_DOWN, {20, 20}, true);
    kittest::LoseCapture(canvas);  // no drag yet: nothing to cancel
    EXPECT_TRUE(steps.empty());

    Mouse(canvas, wxEVT_LEFT_DOWN, {20, 20}, true);
    Mouse(canvas, wxEVT_MOTION, {40, 20}, true);
    kittest::LoseCapture(canvas);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "cancel"), 1);
    Mouse(canvas, wxEVT_LEFT_UP, {20, 20});  // the release after that neither drops nor launches
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "drop"), 0);
    EXPECT_TRUE(launches.empty());
}

TEST_F(KitTileCanvas, ArrowsMoveTheFocusAlongTheGridAndTabLeavesThePage) {
    // Seven tiles, three to a row.
    const int pitch = host->FromDIP(64) + 2 * host->FromDIP(4);
    TileCanvas* canvas = Make(64, false, false, true, 7, wxSize(3 * pitch + 10, 3 * pitch));
    auto* after = new wxButton(host, wxID_ANY, "after", wxPoint(20, 3 * pitch + 40));
    ASSERT_EQ(canvas->Grid().columns, 3);
    canvas->FocusTile(0);
    ASSERT_TRUE(guitest::PumpUntil([&] { return canvas->HasFocus(); }));
    const struct {
        int key, expected;
    } steps[] = {{WXK_RIGHT, 1}, {WXK_DOWN, 4}, {WXK_DOWN, 6}, {WXK_DOWN, 6}, {WXK_UP, 4},
                 {WXK_LEFT, 3},  {WXK_LEFT, 2}, {WXK_UP, 2},   {WXK_RIGHT, 3}};
    for (const auto& s : steps) {
        EXPECT_FALSE(SendKey(canvas, wxEVT_KEY_DOWN, s.key));  // consumed, also where nothing moves
        EXPECT_EQ(canvas->FocusedTile(), s.expected) << s.key;
    }
    EXPECT_TRUE(SendKey(canvas, wxEVT_KEY_DOWN, 'A'));

    // The page is one stop: Tab goes on to the next control.
    SendKey(canvas, wxEVT_KEY_DOWN, WXK_TAB);
    EXPECT_TRUE(guitest::PumpUntil([&] { return after->HasFocus(); }));
    EXPECT_EQ(canvas->FocusedTile(), 3);  // kept for the way back
}

TEST_F(KitTileCanvas, ContextMenuComesAfterTheMouseEventForTheTileUnderThePointer) {
    TileCanvas* canvas = Make(64, false, false, true, 2, host->FromDIP(wxSize(160, 80)));
    Mouse(canvas, wxEVT_RIGHT_UP, At(canvas, 1, {30, 30}));
    Mouse(canvas, wxEVT_RIGHT_UP, {canvas->GetClientSize().x - 1, 1});  // between tiles: nothing
    EXPECT_TRUE(menus.empty());
    ASSERT_TRUE(guitest::PumpUntil([&] { return !menus.empty(); }));
    guitest::PumpQueued(*canvas);
    EXPECT_EQ(menus, std::vector<int64_t>{8});
    EXPECT_EQ(menuPoints, std::vector<wxPoint>{wxDefaultPosition});
}

// The menu key and Shift+F10 come as a context-menu event without a position: the focused tile's
// menu opens over that tile. The right button's own one (it has the pointer's position) opens
// nothing, as its release already does.
TEST_F(KitTileCanvas, TheMenuKeyOpensTheFocusedTilesMenuOverIt) {
    TileCanvas* canvas = Make(64, false, false, true, 2, host->FromDIP(wxSize(160, 80)));
    canvas->FocusTile(1);
    const auto contextMenu = [canvas](const wxPoint& at) {
        wxContextMenuEvent event(wxEVT_CONTEXT_MENU, canvas->GetId(), at);
        event.SetEventObject(canvas);
        return canvas->GetEventHandler()->ProcessEvent(event);
    };
    EXPECT_TRUE(contextMenu(canvas->ClientToScreen(At(canvas, 0, {30, 30}))));
    EXPECT_TRUE(contextMenu(wxDefaultPosition));
    EXPECT_TRUE(menus.empty());  // after the event
    ASSERT_TRUE(guitest::PumpUntil([&] { return !menus.empty(); }));
    guitest::PumpQueued(*canvas);
    ASSERT_EQ(menus, std::vector<int64_t>{8});
    EXPECT_TRUE(canvas->GetScreenRect().Contains(menuPoints.at(0)));
    EXPECT_EQ(canvas->HitTest(canvas->ScreenToClient(menuPoints.at(0))), 1);
}

TEST_F(KitTileCanvas, TheTooltipAndCursorFollowTheTileUnderThePointer) {
    // Windows is handed the tooltip's text at every change; GTK asks for it when it may show it.
    for (const bool asks : {false, true}) {
        SCOPED_TRACE(asks ? "asked for" : "handed over");
        fake_platform::TooltipFake& tooltips = fake_platform::Tooltips();
        tooltips.Reset();
        tooltips.asks = asks;
        TileCanvas* canvas = Make(64, false, true, true, 2, host->FromDIP(wxSize(160, 80)));
        const uint64_t handle = reinterpret_cast<uint64_t>(canvas->GetHandle());
        const auto shown = [&] { return asks ? wxString::FromUTF8(tooltips.Shown(handle)) : canvas->GetToolTipText(); };
        // The toolkit asks at every motion which cursor to show: over a tile the page's own, the
        // hand; between tiles the page answers that it has none.
        const auto answersCursor = [&](wxPoint p) {
            wxSetCursorEvent event(p.x, p.y);
            event.SetEventObject(canvas);
            return canvas->ProcessWindowEvent(event) && !event.HasCursor();
        };

        Mouse(canvas, wxEVT_MOTION, At(canvas, 1, {30, 30}));
        EXPECT_EQ(canvas->HoveredTile(), 1);
        EXPECT_EQ(shown(), TileTooltip(canvas->TileEntry(1), true));
        EXPECT_EQ(canvas->GetToolTipText().empty(), asks);  // an asked-for text is never handed over
        EXPECT_TRUE(canvas->GetCursor().IsOk());
        EXPECT_FALSE(answersCursor(At(canvas, 1, {30, 30})));
        const wxPoint between(canvas->GetClientSize().x - 1, 1);
        Mouse(canvas, wxEVT_MOTION, between);
        EXPECT_EQ(canvas->HoveredTile(), -1);
        EXPECT_TRUE(shown().empty());
        EXPECT_FALSE(canvas->GetCursor().IsOk());
        EXPECT_TRUE(answersCursor(between));
        // The system asks again at each motion by itself: a hover change tells it nothing.
        EXPECT_EQ(tooltips.changes[handle], 0);

        // Text that changes while the pointer stays is announced: the mark's answer, a drag
        // (no tooltip while it lasts), its end.
        bool missing = false;
        canvas->SetMissingTest([&missing](const AppEntry&) { return missing; });
        Mouse(canvas, wxEVT_MOTION, At(canvas, 0, {30, 30}));
        EXPECT_EQ(shown(), TileTooltip(canvas->TileEntry(0), false));
        missing = true;
        canvas->MissingMarksChanged();
        EXPECT_EQ(shown(), TileTooltip(canvas->TileEntry(0), true));
        Mouse(canvas, wxEVT_LEFT_DOWN, At(canvas, 0, {30, 30}), true);
        Mouse(canvas, wxEVT_MOTION, At(canvas, 0, {40, 30}), true);
        EXPECT_TRUE(shown().empty());
        Mouse(canvas, wxEVT_LEFT_UP, At(canvas, 0, {40, 30}));
        EXPECT_EQ(shown(), TileTooltip(canvas->TileEntry(0), true));
        if (asks) {
            EXPECT_EQ(tooltips.changes[handle], 3);
        }
        Mouse(canvas, wxEVT_LEAVE_WINDOW, {-5, -5});
        EXPECT_EQ(canvas->HoveredTile(), -1);
        EXPECT_TRUE(shown().empty());
        canvas->SetMissingTest(nullptr);  // missing goes with this pass
    }
}

TEST_F(KitTileCanvas, CardColoursFollowHoverAndFocus) {
    TileCanvas* canvas = Make(64);
    // Card 3..60 inside the tile; the outline is probed in a band, the fill well inside, left of
    // the icon.
    const wxPoint o = canvas->TileRect(0).GetPosition();
    const wxRect leftEdge(o.x + 2, o.y + 30, 4, 1);
    wxImage shot = guitest::CaptureClient(canvas);
    EXPECT_PIXEL(shot, o.x + 8, o.y + 30, ThemeSurface);
    EXPECT_GT(guitest::CountPixelsNear(shot, leftEdge, ThemeBorder), 0);
    EXPECT_PIXEL(shot, o.x, o.y, ThemeBackground);

    Mouse(canvas, wxEVT_MOTION, o + wxPoint(30, 30));
    shot = guitest::CaptureClient(canvas);
    EXPECT_PIXEL(shot, o.x + 8, o.y + 30, ThemeSurfaceAlt);
    EXPECT_EQ(guitest::CountPixelsNear(shot, leftEdge, ThemeAccent), 1);  // 1 pixel wide
    Mouse(canvas, wxEVT_LEAVE_WINDOW, {90, 30});

    canvas->SetFocus();
    ASSERT_TRUE(guitest::PumpUntil([&] { return canvas->HasFocus(); }));
    shot = guitest::CaptureClient(canvas);
    EXPECT_PIXEL(shot, o.x + 8, o.y + 30, ThemeSurfaceAlt);
    EXPECT_EQ(guitest::CountPixelsNear(shot, leftEdge, ThemeAccent), 2);  // 2 DIP wide when focused
}

#ifdef __WXGTK__
// Only X11 draws changes outside the repaints (on Windows a repaint is the way, and its buffered
// DC draws the shapes' edges other than a window's DC).
TEST_F(KitTileCanvas, AHoverChangeIsDrawnAtOnceWithThePixelsOfARepaint) {
    // The tile left and the tile entered are drawn at once, nothing repaints, and the page looks
    // as a repaint of it draws it: the badge, the missing mark and the hover and focus looks
    // included.
    fake_platform::DrawOutsideRepaints() = true;
    TileCanvas* canvas = Make(100, false, true, true, 3, host->FromDIP(wxSize(400, 130)));
    const auto onScreen = [canvas] {  // what is drawn now, without a repaint first
        guitest::PumpQueued(*canvas);
        return guitest::CaptureClientAsDrawn(canvas);
    };
    const auto samePixels = [](const wxImage& a, const wxImage& b) {
        return a.GetSize() == b.GetSize() &&
               std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
    };
    canvas->SetFocus();
    ASSERT_TRUE(guitest::PumpUntil([&] { return canvas->HasFocus(); }));  // tile 0 has the focus look
    guitest::CaptureClient(canvas);
    kittest::PaintCounter paints(canvas);
    for (int index : {1, 0, 2, -1}) {
        SCOPED_TRACE(index);
        paints.Repaints();
        if (index >= 0) Mouse(canvas, wxEVT_MOTION, At(canvas, index, {30, 30}));
        else Mouse(canvas, wxEVT_LEAVE_WINDOW, {-5, -5});
        ASSERT_EQ(canvas->HoveredTile(), index);
        EXPECT_EQ(paints.Repaints(), 0);
        const wxImage drawn = onScreen();
        EXPECT_TRUE(samePixels(drawn, guitest::CaptureClient(canvas)));
        if (index > 0) {
            EXPECT_PIXEL(drawn, At(canvas, index, {8, 30}).x, At(canvas, index, {8, 30}).y, ThemeSurfaceAlt);
        }
        if (index != 1) {
            EXPECT_PIXEL(drawn, At(canvas, 1, {8, 30}).x, At(canvas, 1, {8, 30}).y, ThemeSurface);
        }
    }
}
#endif

TEST_F(KitTileCanvas, ARepaintDrawsOnlyTheTilesInTheAreaTheSystemReports) {
    // GTK passes on only the rectangle around what is repainted (the tile hovered and the one
    // left); the tiles between the two stay as they are.
    TileCanvas* canvas = Make(64, false, false, true, 3, host->FromDIP(wxSize(240, 80)));
    const wxRect first = canvas->TileRect(0), middle = canvas->TileRect(1), last = canvas->TileRect(2);
    fake_platform::PaintClip() = std::vector<platform::PaintRect>{{first.x, first.y, first.width, first.height},
                                                                  {last.x, last.y, last.width, last.height}};
    canvas->Refresh();
    const wxImage shot = guitest::CaptureClient(canvas);
    EXPECT_PIXEL(shot, first.x + 8, first.y + 30, ThemeSurface);  // the card's fill, left of the icon
    EXPECT_PIXEL(shot, last.x + 8, last.y + 30, ThemeSurface);
    EXPECT_PIXEL(shot, middle.x + 8, middle.y + 30, ThemeBackground);

    // The strip of GTK's overlay scroll bar along the right edge meets no tile's card, so nothing
    // is drawn for it; an area that meets a card's edge draws that tile.
    const wxSize client = canvas->GetClientSize();
    const wxRect card = TileCardRect(last.GetSize(), [this](int d) { return host->FromDIP(d); });
    struct Case {
        const char* what;
        platform::PaintRect area;
        wxColour lastTile;
    };
    const Case cases[] = {
        {"the scroll bar's strip", {client.x - host->FromDIP(6), 0, host->FromDIP(6), client.y}, ThemeBackground},
        {"the card's right edge", {last.x + card.GetRight(), last.y, 1, last.height}, ThemeSurface},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake_platform::PaintClip() = std::vector<platform::PaintRect>{c.area};
        canvas->Refresh();
        const wxImage drawn = guitest::CaptureClient(canvas);
        EXPECT_PIXEL(drawn, last.x + 8, last.y + 30, c.lastTile);
    }

    // The last tile alone in a short last row reaches the row's end, past its own column: an
    // area that meets only its right part draws it.
    TileCanvas* shortRow = Make(64, false, false, true, 4, host->FromDIP(wxSize(216, 144)));
    ASSERT_EQ(shortRow->Grid().columns, 3);
    const wxRect widened = shortRow->TileRect(3);
    const int rightPart = widened.x + 2 * TileGridPitch(shortRow->Grid());
    ASSERT_GT(widened.GetRight() - host->FromDIP(10), rightPart);
    fake_platform::PaintClip() =
        std::vector<platform::PaintRect>{{rightPart, widened.y, widened.GetRight() + 1 - rightPart, widened.height}};
    shortRow->Refresh();
    const wxImage drawn = guitest::CaptureClient(shortRow);
    EXPECT_PIXEL(drawn, widened.GetRight() - host->FromDIP(10), widened.y + host->FromDIP(30), ThemeSurface);
}

TEST_F(KitTileCanvas, MissingMarkAndDropBars) {
    // The mark comes and goes with the answers of the target check, after the tile was painted.
    TileCanvas* canvas = Make(64, false, false);
    bool missing = false;
    canvas->SetMissingTest([&missing](const AppEntry&) { return missing; });
    const DipFn dip = [](int d) { return d; };
    const wxPoint o = canvas->TileRect(0).GetPosition();
    wxRect card = TileCardRect(wxSize(64, 64), dip);
    card.Offset(o);
    const TileMissingMark mark = ComputeTileMissingMark(card, 64, dip);
    kittest::PaintCounter paints(canvas);
    wxImage shot = guitest::CaptureClient(canvas);
    for (const bool marked : {true, false, true}) {
        SCOPED_TRACE(marked ? "marked" : "unmarked");
        missing = marked;
        canvas->MissingMarksChanged();
        shot = guitest::CaptureClient(canvas);
        EXPECT_PIXEL(shot, mark.centre.x - mark.radius / 2 - 1, mark.centre.y,
                     marked ? wxColour(194, 65, 12) : ThemeSurface);
        if (marked) {
            EXPECT_PIXEL(shot, mark.centre.x, mark.centre.y - 1, *wxWHITE);  // the exclamation mark
        }
    }

    const int mid = card.y + card.height / 2;
    for (TileDropIndicator indicator : {TileDropIndicator::Before, TileDropIndicator::After}) {
        SCOPED_TRACE(static_cast<int>(indicator));
        canvas->SetDropIndicator(0, indicator);
        shot = guitest::CaptureClient(canvas);
        const int x = TileDropBarX(card, indicator, dip);
        EXPECT_PIXEL(shot, x, mid, ThemeAccent);
        // On the bar's column, clear of the outline.
        const int inner = indicator == TileDropIndicator::Before ? x + 1 : x - 1;
        EXPECT_PIXEL(shot, inner, mid, ThemeAccent);
        EXPECT_PIXEL(shot, inner, card.y + 7, ThemeSurface);  // the bar starts 10 DIP in
    }
    paints.Repaints();
    canvas->SetDropIndicator(0, TileDropIndicator::After);  // unchanged: no repaint
    EXPECT_EQ(paints.Repaints(), 0);
    canvas->SetDropIndicator(-1, TileDropIndicator::After);  // on no tile: none
    EXPECT_GT(paints.Repaints(), 0);
    EXPECT_EQ(canvas->DropIndicatorTile(), -1);
    shot = guitest::CaptureClient(canvas);
    EXPECT_PIXEL(shot, TileDropBarX(card, TileDropIndicator::After, dip) - 1, mid, ThemeSurface);
}

TEST_F(KitTileCanvas, RefillingRepaintsTheTilesThatChangedAndNoOther) {
    // Two rows of three; refilled with the fifth tile replaced and the last one gone, which widens
    // the new last tile to its row's end. (GTK repaints the bounding box of what was refreshed.)
    TileCanvas* canvas = Make(64, false, false, true, 6, host->FromDIP(wxSize(216, 144)));
    ASSERT_EQ(canvas->Grid().columns, 3);
    AppEntry other = entry;
    other.id = 99;
    other.name = "Browser";
    other.target = "/opt/browser/bin/browser";
    entries.push_back(other);
    const std::vector<const AppEntry*> refilled = {&canvas->TileEntry(0), &canvas->TileEntry(1), &canvas->TileEntry(2),
                                                   &canvas->TileEntry(3), &entries.back()};
    const wxRect lastBefore = canvas->TileRect(5);
    guitest::CaptureClient(canvas);

    wxRegion repainted;
    canvas->Bind(wxEVT_PAINT, [&](wxPaintEvent& e) {
        repainted.Union(canvas->GetUpdateRegion());
        e.Skip();
    });
    canvas->SetTiles(refilled, 64, false);
    canvas->Update();
    guitest::PumpQueued(*canvas);
    struct Case {
        int tile;
        bool repainted;
    };
    // clang-format off
    const Case cases[] = {{0, false}, {1, false}, {2, false}, {3, false}, {4, true}};
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tile);
        EXPECT_EQ(repainted.Contains(canvas->TileRect(c.tile)), c.repainted ? wxInRegion : wxOutRegion);
    }
    EXPECT_EQ(repainted.Contains(lastBefore), wxInRegion);

    // What the window shows now is what a page filled so from the start shows.
    const wxSize size = canvas->GetClientSize();
    wxBitmap shown(size.x, size.y, 24);
    {
        wxMemoryDC memory(shown);
        wxClientDC client(canvas);
        memory.Blit(0, 0, size.x, size.y, &client, 0, 0);
    }
    TileCanvas* fresh = Make(64, false, false, true, 0, size);
    fresh->SetTiles(refilled, 64, false);
    const wxImage expected = guitest::CaptureClient(fresh), actual = shown.ConvertToImage();
    ASSERT_EQ(actual.GetSize(), expected.GetSize());
    int differing = 0;
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            differing += !guitest::ColourNear(guitest::PixelAt(actual, x, y), guitest::PixelAt(expected, x, y));
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(KitTileCanvas, TheDisplayIsGivenEachPictureOnceAndFreesItWithItsCache) {
    // Where the display keeps pictures, each card, name, icon and mark goes to it once: a repaint,
    // a refill with fewer tiles (a search) and the refill back copy what it holds. The pictures go
    // when the page and the caches that keep them do.
    auto& held = fake_platform::HeldPictures();
    held.holds = true;
    TileCanvas* canvas = Make(64, false, true, true, 6, host->FromDIP(wxSize(216, 144)));
    std::vector<const AppEntry*> all;
    for (int i = 0; i < canvas->TileCount(); ++i) all.push_back(&canvas->TileEntry(i));
    guitest::CaptureClient(canvas);
    const int made = held.made;
    EXPECT_GE(made, 6 + 1 + 1);  // the names, a card, the mark, the icons
    EXPECT_EQ(held.live.size(), static_cast<size_t>(made));
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"repaint", [&] { canvas->Refresh(); }},
        {"fewer tiles",
         [&] {
             canvas->SetTiles({all.begin(), all.begin() + 3}, 64, false);
         }},
        {"all again", [&] { canvas->SetTiles(all, 64, false); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        held.draws.clear();
        step.change();
        guitest::CaptureClient(canvas);
        EXPECT_EQ(held.made, made);
        EXPECT_FALSE(held.draws.empty());
    }
    canvas->Destroy();
    texts.Clear();
    icons.Clear();
    EXPECT_TRUE(held.live.empty());
}

TEST_F(KitTileCanvas, ATileKeepsAPictureOfItsFocusOrHoverLookOnlyWhileItLooksSo) {
    // The focus walked down a long page by Down, the view following it, and the pointer over a
    // tile now and then: where the display holds pictures, the page holds one picture per tile
    // drawn in the normal look and one for each tile that looks focused or hovered now.
    auto& held = fake_platform::HeldPictures();
    held.holds = true;
    TileCanvas* canvas = Make(64, false, false, true, 90, host->FromDIP(wxSize(216, 144)));
    canvas->FocusTile(0);
    ASSERT_TRUE(guitest::PumpUntil([&] { return canvas->HasFocus(); }));
    std::vector<bool> drawn(90, false);
    for (int step = 0; step < 29; ++step) {
        SendKey(canvas, wxEVT_KEY_DOWN, WXK_DOWN);
        if (step % 5 == 0) Mouse(canvas, wxEVT_MOTION, At(canvas, canvas->VisibleTiles().first, {30, 30}));
        if (step % 5 == 1) Mouse(canvas, wxEVT_LEAVE_WINDOW, {-5, -5});
        canvas->Update();
        guitest::PumpQueued(*canvas);
        const TileRange shown = canvas->VisibleTiles();
        for (int i = shown.first; i < shown.end; ++i) drawn[static_cast<size_t>(i)] = true;
    }
    ASSERT_EQ(canvas->FocusedTile(), 29 * canvas->Grid().columns);  // two or three to a row
    const auto composed = std::count_if(held.live.begin(), held.live.end(),
                                        [](const auto& picture) { return picture.first > (uint64_t{1} << 30); });
    EXPECT_LE(composed, std::count(drawn.begin(), drawn.end(), true) + 2);
}

TEST_F(KitTileCanvas, APageShownAgainShowsWhatAPageMadeNowShows) {
    // Hidden after it painted, a page keeps its view as one image and draws only the cells that
    // changed into it: whatever changed while it was hidden shows as on a page filled so afresh,
    // a last tile that widened or went included.
    std::vector<int64_t> missingIds;
    const auto missingTest = [&missingIds](const AppEntry& e) {
        return std::find(missingIds.begin(), missingIds.end(), e.id) != missingIds.end();
    };
    const wxSize pageSize = host->FromDIP(wxSize(216, 144));
    TileCanvas* canvas = Make(64, false, false, true, 6, pageSize);
    canvas->SetMissingTest(missingTest);
    std::vector<const AppEntry*> all;
    for (int i = 0; i < canvas->TileCount(); ++i) all.push_back(&canvas->TileEntry(i));
    guitest::CaptureClient(canvas);
    std::vector<const AppEntry*> shown = all;
    int dropTile = -1;
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"nothing", [] {}},
        {"a mark",
         [&] {
             missingIds = {9};
             canvas->MissingMarksChanged();
         }},
        {"a drop bar", [&] { canvas->SetDropIndicator(dropTile = 2, TileDropIndicator::After); }},
        {"fewer tiles, the last widened",
         [&] {
             shown.assign(all.begin(), all.begin() + 4);
             canvas->SetTiles(shown, 64, false);
             dropTile = -1;
         }},
        {"the tiles back, no mark",
         [&] {
             shown = all;
             canvas->SetTiles(shown, 64, false);
             missingIds.clear();
             canvas->MissingMarksChanged();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        canvas->Hide();
        c.change();
        canvas->Show();
        const wxImage actual = guitest::CaptureClient(canvas);
        TileCanvas* fresh = Make(64, false, false, true, 0, pageSize);
        fresh->SetMissingTest(missingTest);
        fresh->SetTiles(shown, 64, false);
        if (dropTile >= 0) fresh->SetDropIndicator(dropTile, TileDropIndicator::After);
        const wxImage expected = guitest::CaptureClient(fresh);
        fresh->Destroy();
        ASSERT_EQ(actual.GetSize(), expected.GetSize());
        int differing = 0;
        for (int y = 0; y < actual.GetHeight(); ++y) {
            for (int x = 0; x < actual.GetWidth(); ++x) {
                differing += !guitest::ColourNear(guitest::PixelAt(actual, x, y), guitest::PixelAt(expected, x, y));
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(KitTileCanvas, TheHotkeyBadgeAppearsOnLargeTilesOnly) {
    // The badge is the only soft-accent area of a tile: look for it along the middle column.
    auto hasBadge = [this](int size) {
        TileCanvas* canvas = Make(size);
        const wxImage shot = guitest::CaptureClient(canvas);
        const wxRect tile = canvas->TileRect(0);
        const int mid = tile.x + tile.width / 2;
        return guitest::CountPixelsNear(shot, wxRect(mid - 6, tile.y, 12, tile.height), ThemeAccentSoft, 2) > 0;
    };
    EXPECT_FALSE(hasBadge(80));
    EXPECT_TRUE(hasBadge(100));
    entry.hotkey = {};
    EXPECT_FALSE(hasBadge(100));
}

TEST_F(KitTileCanvas, APageWithoutTilesShowsItsText) {
    TileCanvas* canvas = Make(64, false, false, true, 0, wxSize(300, 80));
    canvas->SetEmptyText("nothing here");
    const wxImage shot = guitest::CaptureClient(canvas);
    EXPECT_GT(guitest::CountPixelsNear(shot, wxRect(0, 0, 300, 60), ThemeTextMuted, 40), 0);
    EXPECT_EQ(canvas->HitTest({20, 20}), -1);
}

#if wxUSE_ACCESSIBILITY
TEST_F(KitTileCanvas, ScreenReadersSeeOneNamedItemPerTile) {
    entry.pinned = true;
    TileCanvas* canvas = Make(64, false, false, true, 3, host->FromDIP(wxSize(240, 80)));
    wxAccessible* access = canvas->GetAccessible();
    ASSERT_NE(access, nullptr);
    int count = 0;
    ASSERT_EQ(access->GetChildCount(&count), wxACC_OK);
    EXPECT_EQ(count, 3);
    wxString name;
    ASSERT_EQ(access->GetName(2, &name), wxACC_OK);
    EXPECT_EQ(name, TileNameText(canvas->TileEntry(1)));
    wxAccRole role = wxROLE_NONE;
    ASSERT_EQ(access->GetRole(2, &role), wxACC_OK);
    EXPECT_EQ(role, wxROLE_SYSTEM_LISTITEM);
    ASSERT_EQ(access->GetRole(wxACC_SELF, &role), wxACC_OK);
    EXPECT_EQ(role, wxROLE_SYSTEM_LIST);
    EXPECT_EQ(access->GetName(4, &name), wxACC_INVALID_ARG);

    wxRect where;
    ASSERT_EQ(access->GetLocation(where, 3), wxACC_OK);
    EXPECT_EQ(where, wxRect(canvas->ClientToScreen(canvas->TileRect(2).GetPosition()), canvas->TileRect(2).GetSize()));
    int child = -1;
    wxAccessible* object = nullptr;
    ASSERT_EQ(access->HitTest(where.GetPosition() + wxPoint(5, 5), &child, &object), wxACC_OK);
    EXPECT_EQ(child, 3);

    canvas->FocusTile(1);
    ASSERT_TRUE(guitest::PumpUntil([&] { return canvas->HasFocus(); }));
    ASSERT_EQ(access->GetFocus(&child, &object), wxACC_OK);
    EXPECT_EQ(child, 2);
    long state = 0;
    ASSERT_EQ(access->GetState(2, &state), wxACC_OK);
    EXPECT_TRUE(state & wxACC_STATE_SYSTEM_FOCUSED);
    ASSERT_EQ(access->DoDefaultAction(2), wxACC_OK);
    EXPECT_EQ(launches, std::vector<int64_t>{8});
}
#endif

}  // namespace
