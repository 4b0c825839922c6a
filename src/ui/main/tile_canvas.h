// A page of app tiles as one owner-drawn, vertically scrolled window: it lays the tiles out with
// the grid of tile_grid, paints only the tiles a repaint meets (from the pictures of
// TilePictures), keeps each tile's focus and drop-bar state, hit-tests the pointer and is one
// focus stop (Tab leaves it). Its pointer and keys are handled by TileCanvasInput, which turns
// them into the requests of AppTile::Callbacks; the page decides nothing itself. On Windows it
// shows its tiles to screen readers as one child each.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <wx/scrolwin.h>

#include "store/app_entry.h"
#include "ui/kit/focus_stops.h"
#include "ui/main/app_tile.h"
#include "ui/main/icon_cache.h"
#include "ui/main/tile_canvas_input.h"
#include "ui/main/tile_grid.h"
#include "ui/main/tile_pictures.h"

struct TileDrawing;

class TileCanvas : public wxScrolledCanvas {
public:
    using MissingTest = std::function<bool(const AppEntry&)>;

    // A tile's icon comes from icons when it is first painted, its measured texts from texts;
    // both outlive the page. shown false: made hidden, as a page that is not in view.
    TileCanvas(wxWindow* parent, AppTile::Callbacks callbacks, IconCache& icons, AppTileTextCache& texts,
               bool shown = true);
    ~TileCanvas() override;

    // Replaces the tiles; the entries must outlive them (until the next SetTiles or ClearTiles)
    // and stay unchanged. size in DIP (clamped to 32..180);
    // launchOnDoubleClick false: a single click launches. The focused tile stays on the same
    // entry when it is still there.
    void SetTiles(std::vector<const AppEntry*> entries, int size, bool launchOnDoubleClick);
    void ClearTiles();
    // Drawn where a page without tiles would show them.
    void SetEmptyText(const wxString& text);
    const wxString& EmptyText() const { return emptyText; }
    // Asked on every paint and tooltip.
    void SetMissingTest(MissingTest test);
    // The test's answers changed: the marks and the tooltip show them.
    void MissingMarksChanged();

    int TileCount() const { return static_cast<int>(tiles.size()); }
    const AppEntry& TileEntry(int index) const { return *tiles[static_cast<size_t>(index)].entry; }
    int TileSize() const { return tileSize; }
    // The tile's rectangle in client coordinates (scrolled), empty for none.
    wxRect TileRect(int index) const;
    int HitTest(const wxPoint& clientPoint) const;
    // The tile under a screen point and the side of its middle the point is on.
    TileDropSlot DropSlotAtScreen(const wxPoint& screenPoint) const;
    // The drop bar on one tile (index -1: on none); repaints only what changed.
    void SetDropIndicator(int index, TileDropIndicator indicator);
    int DropIndicatorTile() const { return dropIndex; }
    // The tile that has the focus while the page has it; -1 without tiles.
    int FocusedTile() const { return tiles.empty() ? -1 : focusIndex; }
    int HoveredTile() const { return input->HoveredTile(); }
    // The tooltip the tile shows while the pointer is over it.
    wxString TileTooltipText(int index) const;
    // Gives the page the keyboard focus on that tile and scrolls it into view.
    void FocusTile(int index);
    void ScrollTileIntoView(int index);
    // Takes a tile off the page at once (the app moved elsewhere; the reload follows).
    void RemoveTile(int index);
    // The tiles the view shows, in part or whole.
    TileRange VisibleTiles() const;
    const TileGrid& Grid() const { return grid; }

    // A Tab stop while it has tiles.
    bool AcceptsFocus() const override { return !tiles.empty(); }
    bool AcceptsFocusFromKeyboard() const override { return KeyboardFocusWhile(AcceptsFocus()); }
    // Whether the page has painted since it was made.
    bool Painted() const { return painted; }
    // The width the vertical scroll bar takes from the page's client area while it shows: 0 where
    // it lies over the tiles (GTK's overlay scroll bars). Measured once, on a page without tiles.
    int ScrollBarWidth();
    // The most tiles a screen of a page of this one's tiles with that client area shows: its rows
    // in view, full.
    int ScreenCapacity(const wxSize& client) const;
    // Gets the icons, texts and pictures of these entries ready as tiles first, first + 1, ... of
    // a page of this one's tiles, clientWidth wide and showing more than a screen, would have
    // them, before any page shows them (drawing nothing).
    void PrepareTiles(const std::vector<const AppEntry*>& entries, int first, int clientWidth);

private:
    struct Tile {
        const AppEntry* entry = nullptr;
        int64_t lastLaunch = 0;
        TilePictures::TileState pictures;
    };

    // The window itself, made before the pointer and keys are bound to it.
    void MakeWindow(wxWindow* parent, bool shown);
    void Relayout();
    void RefreshTile(int index);
    // Draws the two tiles whose look changed (a hover change; -1 for none) at once where the
    // platform allows it, else asks for their repaint.
    void RedrawTiles(int first, int second);
    bool Missing(int index) const;
    void OnPaint(wxPaintEvent& event);
    AppTileLook LookOf(int index, bool focused) const;
    // Paints tile index in its cell as the page shows it now, with drawing's DCs; focused: whether
    // the page has the focus.
    void DrawTile(int index, bool focused, TileDrawing& drawing, const WindowScale& scale);

    friend class TileCanvasAccessible;
    friend class TileCanvasInput;

    // Read by AcceptsFocus(), which the toolkit asks while MakeWindow makes the window.
    std::vector<Tile> tiles;
    TilePictures pictures;
    MissingTest missingTest;
    TileGrid grid;
    wxString emptyText;
    int tileSize = 64;
    int focusIndex = 0;
    int dropIndex = -1;
    TileDropIndicator dropIndicator = TileDropIndicator::None;
    std::optional<TileCanvasInput> input;  // the pointer and keys; made once the window is

    bool painted = false;     // since the page was made
    int scrollBarWidth = -1;  // not measured yet
    bool measuringScrollBar = false;
};
