#include "ui/main/tile_canvas.h"

#include <wx/access.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcgraph.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>

#include "core/wx_text.h"
#include "platform/paint_area.h"
#include "ui/kit/owner_drawn.h"
#include "ui/kit/theme.h"
#include "ui/main/main_frame_logic.h"

namespace {

// The top of the view in the window's virtual (unscrolled) coordinates.
int ViewTop(const wxScrolledCanvas& window) {
    int unitX = 0, unitY = 0;
    window.GetScrollPixelsPerUnit(&unitX, &unitY);
    return window.GetViewStart().y * unitY;
}

// The area this repaint covers. GTK passes on only the rectangle around it, which for a hover
// change spans every tile between the two it concerns (and whole columns when the scroll bar's
// strip is repainted with them).
wxRegion PaintArea(const wxWindow& window, const wxDC& dc) {
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    const auto rects = platform::PaintClipRectangles(gc ? reinterpret_cast<uint64_t>(gc->GetNativeContext()) : 0);
    if (!rects) return window.GetUpdateRegion();
    wxRegion area;
    for (const platform::PaintRect& r : *rects) area.Union(r.x, r.y, r.width, r.height);
    return area;
}

// Where a tile in cell draws anything but the page's background: its card with the outline's
// outer half and the shadow below. The gap around it (the overlay scroll bar's strip beside the
// last column, mostly) shows the background alone.
wxRect TileInkRect(const wxRect& cell, const DipFn& dip) {
    wxRect ink = TileCardRect(cell.GetSize(), dip);
    ink.Offset(cell.GetPosition());
    ink.Inflate((dip(2) + 1) / 2);  // the focus outline, the widest
    ink.height += dip(2);           // the shadow
    return ink;
}

}  // namespace

// The DCs tiles are drawn with: plain copies their pictures; the shapes and text over them (a
// badge, a drop bar, the empty page's text) go through a graphics context made at their first
// need, which most paints never have.
struct TileDrawing {
    TileDrawing(wxDC& plain, std::function<void(std::optional<wxGCDC>&)> makeShapes)
        : plain(plain), makeShapes(std::move(makeShapes)) {}
    PaintText& Text() {
        if (!shapes) {
            makeShapes(shapes);
            text.emplace(plain, *shapes);
        }
        return *text;
    }
    wxGCDC& Shapes() {
        Text();
        return *shapes;
    }

    wxDC& plain;
    std::function<void(std::optional<wxGCDC>&)> makeShapes;
    std::optional<wxGCDC> shapes;
    std::optional<PaintText> text;
};

#if wxUSE_ACCESSIBILITY
// The page for screen readers: a list with one item per tile, named as the tile reads, placed
// where it is drawn, and focused with the page's focused tile. Child ids are tile index + 1.
class TileCanvasAccessible : public wxAccessible {
public:
    explicit TileCanvasAccessible(TileCanvas* canvas) : wxAccessible(canvas), canvas(canvas) {}

    wxAccStatus GetChildCount(int* count) override {
        *count = canvas->TileCount();
        return wxACC_OK;
    }
    wxAccStatus GetChild(int childId, wxAccessible** child) override {
        if (childId < 0 || childId > canvas->TileCount()) return wxACC_INVALID_ARG;
        *child = childId == wxACC_SELF ? this : nullptr;  // tiles are simple elements
        return wxACC_OK;
    }
    wxAccStatus GetName(int childId, wxString* name) override {
        if (childId == wxACC_SELF) return wxACC_NOT_IMPLEMENTED;
        if (!Valid(childId)) return wxACC_INVALID_ARG;
        *name = TileNameText(canvas->TileEntry(childId - 1));
        return wxACC_OK;
    }
    wxAccStatus GetDescription(int childId, wxString* description) override {
        if (childId == wxACC_SELF) return wxACC_NOT_IMPLEMENTED;
        if (!Valid(childId)) return wxACC_INVALID_ARG;
        *description = canvas->TileTooltipText(childId - 1);
        return wxACC_OK;
    }
    wxAccStatus GetRole(int childId, wxAccRole* role) override {
        if (childId != wxACC_SELF && !Valid(childId)) return wxACC_INVALID_ARG;
        *role = childId == wxACC_SELF ? wxROLE_SYSTEM_LIST : wxROLE_SYSTEM_LISTITEM;
        return wxACC_OK;
    }
    wxAccStatus GetState(int childId, long* state) override {
        if (childId == wxACC_SELF) return wxACC_NOT_IMPLEMENTED;
        if (!Valid(childId)) return wxACC_INVALID_ARG;
        const int index = childId - 1;
        long s = wxACC_STATE_SYSTEM_FOCUSABLE | wxACC_STATE_SYSTEM_SELECTABLE;
        if (index == canvas->FocusedTile()) {
            s |= wxACC_STATE_SYSTEM_SELECTED;
            if (canvas->HasFocus()) s |= wxACC_STATE_SYSTEM_FOCUSED;
        }
        if (index == canvas->HoveredTile()) s |= wxACC_STATE_SYSTEM_HOTTRACKED;
        const TileRange shown = canvas->VisibleTiles();
        if (index < shown.first || index >= shown.end) s |= wxACC_STATE_SYSTEM_OFFSCREEN;
        *state = s;
        return wxACC_OK;
    }
    wxAccStatus GetLocation(wxRect& rect, int elementId) override {
        if (elementId == wxACC_SELF) return wxACC_NOT_IMPLEMENTED;
        if (!Valid(elementId)) return wxACC_INVALID_ARG;
        rect = canvas->TileRect(elementId - 1);
        rect.SetPosition(canvas->ClientToScreen(rect.GetPosition()));
        return wxACC_OK;
    }
    wxAccStatus HitTest(const wxPoint& screenPoint, int* childId, wxAccessible** child) override {
        const wxPoint p = canvas->ScreenToClient(screenPoint);
        if (!wxRect(canvas->GetClientSize()).Contains(p)) {
            *childId = 0;
            *child = nullptr;
            return wxACC_FALSE;
        }
        const int index = canvas->HitTest(p);
        *childId = index + 1;  // 0 (the page itself) between tiles
        *child = index < 0 ? this : nullptr;
        return wxACC_OK;
    }
    wxAccStatus GetFocus(int* childId, wxAccessible** child) override {
        *child = nullptr;
        *childId = 0;
        if (!canvas->HasFocus()) return wxACC_OK;
        *childId = canvas->FocusedTile() + 1;
        if (*childId == 0) *child = this;
        return wxACC_OK;
    }
    wxAccStatus GetDefaultAction(int childId, wxString* action) override {
        if (childId == wxACC_SELF) return wxACC_NOT_IMPLEMENTED;
        if (!Valid(childId)) return wxACC_INVALID_ARG;
        *action = U("启动");
        return wxACC_OK;
    }
    wxAccStatus DoDefaultAction(int childId) override {
        if (!Valid(childId)) return wxACC_INVALID_ARG;
        canvas->input->Launch(childId - 1);
        return wxACC_OK;
    }

private:
    bool Valid(int childId) const { return childId >= 1 && childId <= canvas->TileCount(); }

    TileCanvas* canvas;
};
#endif

TileCanvas::TileCanvas(wxWindow* parent, AppTile::Callbacks callbacks, IconCache& icons, AppTileTextCache& texts,
                       bool shown)
    : pictures(icons, texts) {
    MakeWindow(parent, shown);
    input.emplace(*this, std::move(callbacks));
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(ThemeBackground);
    // Set, not inherited: every paint DC asks for both, and an inherited one is looked up in the
    // toolkit's styles each time (as much as drawing the two tiles of a hover change).
    SetFont(GetFont());
    SetForegroundColour(ThemeText);
    SetScrollRate(0, FromDIP(8));
    ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_DEFAULT);
    pictures.SetTileSize(GetFont(), tileSize);
#if wxUSE_ACCESSIBILITY
    SetAccessible(new TileCanvasAccessible(this));
#endif

    Bind(wxEVT_PAINT, &TileCanvas::OnPaint, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        if (GetClientSize().x != grid.width && !measuringScrollBar) Relayout();
        event.Skip();  // the scrolled window adjusts its scroll bar
    });
    auto focusChanged = [this](wxFocusEvent& event) {
        RefreshTile(FocusedTile());
#if wxUSE_ACCESSIBILITY
        if (event.GetEventType() == wxEVT_SET_FOCUS && FocusedTile() >= 0) {
            wxAccessible::NotifyEvent(wxACC_EVENT_OBJECT_FOCUS, this, wxOBJID_CLIENT, FocusedTile() + 1);
        }
#endif
        event.Skip();
    };
    Bind(wxEVT_SET_FOCUS, focusChanged);
    Bind(wxEVT_KILL_FOCUS, focusChanged);
    Bind(wxEVT_DPI_CHANGED, [this](wxDPIChangedEvent& event) {
        SetScrollRate(0, FromDIP(8));
        scrollBarWidth = -1;
        pictures.SetTileSize(GetFont(), tileSize);
        for (Tile& tile : tiles) tile.pictures = TilePictures::TileState();
        Relayout();
        event.Skip();
    });
}

void TileCanvas::MakeWindow(wxWindow* parent, bool shown) {
    // A page made shown is on the screen at once, over the page in view, which then paints all
    // of itself again when the new one is hidden.
    if (!shown) Hide();
    if (Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
               wxVSCROLL | wxWANTS_CHARS | wxNO_BORDER | wxFULL_REPAINT_ON_RESIZE, "panel"))
        SetCanFocus(AcceptsFocus());  // no tiles yet
}

// A page can go while it holds the mouse (a press during a reload); give the capture back first
// so the toolkit is not left pointing at a dead window.
TileCanvas::~TileCanvas() {
    if (HasCapture()) ReleaseMouse();
}

void TileCanvas::SetTiles(std::vector<const AppEntry*> entries, int size, bool launchOnDoubleClick) {
    const int64_t focusedId = FocusedTile() >= 0 ? TileEntry(FocusedTile()).id : 0;
    // What is drawn now, so that only the tiles that change are drawn again.
    std::vector<const AppEntry*> shownBefore;
    shownBefore.reserve(tiles.size());
    for (const Tile& tile : tiles) shownBefore.push_back(tile.entry);
    const TileGrid gridBefore = grid;
    const int lookBefore[] = {HasFocus() ? FocusedTile() : -1, input->HoveredTile(), dropIndex};
    const bool scrolled = ViewTop(*this) != 0;
    input->Reset(launchOnDoubleClick);
    // An entry that stays (the next keystroke of a search, mostly) keeps its icon, unless the
    // tiles change size.
    const int clamped = ClampTileSize(size);
    const bool sameSize = clamped == tileSize;
    std::vector<Tile> kept;
    if (sameSize) {
        kept = std::move(tiles);
    } else {
        tileSize = clamped;
        pictures.SetTileSize(GetFont(), tileSize);
    }
    // Where each kept entry was; made at the first entry that is not in its old place.
    std::unordered_map<const AppEntry*, size_t> keptAt;
    tiles.clear();
    tiles.reserve(entries.size());
    focusIndex = 0;
    for (const AppEntry* entry : entries) {
        const size_t i = tiles.size();
        if (entry->id == focusedId && focusedId != 0) focusIndex = static_cast<int>(i);
        Tile* found = i < kept.size() && kept[i].entry == entry ? &kept[i] : nullptr;
        if (!found && !kept.empty()) {
            if (keptAt.empty()) {
                for (size_t k = 0; k < kept.size(); ++k) keptAt.emplace(kept[k].entry, k);
            }
            const auto at = keptAt.find(entry);
            if (at != keptAt.end()) found = &kept[at->second];
        }
        if (found) {
            tiles.push_back(std::move(*found));
        } else {
            tiles.emplace_back().entry = entry;
        }
    }
    // GTK lays a page into the Tab order once and then follows whether the page can be focused.
    SetCanFocus(AcceptsFocus());
    dropIndex = -1;
    dropIndicator = TileDropIndicator::None;
    Scroll(0, 0);  // new tiles are shown from the first row, as a new page would be
    if (!sameSize || scrolled || shownBefore.empty() || tiles.empty()) {
        Relayout();
        return;
    }
    // A search refined by a letter mostly keeps its first tiles where they were: those, and
    // whatever else looks as before, are left as drawn.
    grid = LayoutTileGrid(TileCount(), FromDIP(tileSize), FromDIP(4), GetClientSize().x);
    SetVirtualSize(0, TileGridHeight(grid));
    const int viewHeight = GetClientSize().y;
    const int count =
        std::max(TileGridVisible(grid, 0, viewHeight).end, TileGridVisible(gridBefore, 0, viewHeight).end);
    for (int i = 0; i < count; ++i) {
        const wxRect before = TileGridRect(gridBefore, i), now = TileGridRect(grid, i);
        const bool sameEntry = i < TileCount() && i < static_cast<int>(shownBefore.size()) &&
                               tiles[static_cast<size_t>(i)].entry == shownBefore[static_cast<size_t>(i)];
        if (sameEntry && before == now) continue;
        if (!before.IsEmpty()) RefreshRect(before, false);
        if (!now.IsEmpty() && now != before) RefreshRect(now, false);
    }
    for (const int index : lookBefore) RefreshTile(index);  // their focus, hover or drop look goes
    if (HasFocus()) RefreshTile(FocusedTile());
}

void TileCanvas::ClearTiles() { SetTiles({}, tileSize, input->LaunchOnDoubleClick()); }

void TileCanvas::SetEmptyText(const wxString& text) {
    emptyText = text;
    if (tiles.empty()) Refresh();
}

void TileCanvas::SetMissingTest(MissingTest test) {
    missingTest = std::move(test);
    Refresh();
}

void TileCanvas::MissingMarksChanged() {
    input->UpdateTooltip();
    Refresh();
}

void TileCanvas::Relayout() {
    const wxSize client = GetClientSize();
    grid = LayoutTileGrid(TileCount(), FromDIP(tileSize), FromDIP(4), client.x);
    SetVirtualSize(0, TileGridHeight(grid));
    Refresh();
}

wxRect TileCanvas::TileRect(int index) const {
    wxRect rect = TileGridRect(grid, index);
    if (!rect.IsEmpty()) rect.Offset(0, -ViewTop(*this));
    return rect;
}

int TileCanvas::HitTest(const wxPoint& clientPoint) const {
    return TileGridHitTest(grid, clientPoint + wxPoint(0, ViewTop(*this)));
}

TileDropSlot TileCanvas::DropSlotAtScreen(const wxPoint& screenPoint) const {
    const wxPoint p = ScreenToClient(screenPoint);
    if (!wxRect(GetClientSize()).Contains(p)) return TileDropSlot{};
    return TileGridDropSlot(grid, p + wxPoint(0, ViewTop(*this)));
}

TileRange TileCanvas::VisibleTiles() const { return TileGridVisible(grid, ViewTop(*this), GetClientSize().y); }

void TileCanvas::RefreshTile(int index) {
    const wxRect rect = TileRect(index);
    if (rect.IsEmpty()) return;
    // Its look changes: the picture of the old one goes now, whether or not a paint comes to it
    // (it may be scrolled away first); the paint makes the new one.
    tiles[static_cast<size_t>(index)].pictures.lookPicture.Clear();
    RefreshRect(rect, false);
}

void TileCanvas::SetDropIndicator(int index, TileDropIndicator indicator) {
    if (index < 0 || index >= TileCount()) index = -1;
    if (index < 0) indicator = TileDropIndicator::None;
    if (index == dropIndex && indicator == dropIndicator) return;
    RefreshTile(dropIndex);
    dropIndex = index;
    dropIndicator = indicator;
    RefreshTile(dropIndex);
}

void TileCanvas::FocusTile(int index) {
    if (index < 0 || index >= TileCount()) return;
    RefreshTile(focusIndex);
    focusIndex = index;
    RefreshTile(focusIndex);
    if (HasFocus()) {
#if wxUSE_ACCESSIBILITY
        wxAccessible::NotifyEvent(wxACC_EVENT_OBJECT_FOCUS, this, wxOBJID_CLIENT, focusIndex + 1);
#endif
    } else {
        SetFocus();
    }
    ScrollTileIntoView(index);
}

void TileCanvas::ScrollTileIntoView(int index) {
    const wxRect rect = TileGridRect(grid, index);
    if (rect.IsEmpty()) return;
    int unitX = 0, unitY = 0;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    const std::optional<int> step =
        ScrollStepToShow(rect.y, rect.height, ViewTop(*this), GetClientSize().y, unitY, FromDIP(8));
    if (step) Scroll(-1, *step);
}

void TileCanvas::RemoveTile(int index) {
    if (index < 0 || index >= TileCount()) return;
    input->TileRemoved(index);
    tiles.erase(tiles.begin() + index);
    SetCanFocus(AcceptsFocus());
    if (dropIndex == index) dropIndex = -1;
    else if (dropIndex > index) --dropIndex;
    if (dropIndex < 0) dropIndicator = TileDropIndicator::None;
    if (focusIndex > index || focusIndex >= TileCount()) focusIndex = std::max(0, focusIndex - 1);
    Relayout();
}

bool TileCanvas::Missing(int index) const { return missingTest && missingTest(TileEntry(index)); }

wxString TileCanvas::TileTooltipText(int index) const { return TileTooltip(TileEntry(index), Missing(index)); }

// A repaint goes through every window around the tiles too (on GTK), several times what the two
// tiles cost: where the platform allows it they are drawn here and now instead, straight onto the
// window in the order a repaint draws them, so that they come out with the same pixels.
void TileCanvas::RedrawTiles(int first, int second) {
    const int indices[] = {first, second};
    wxRect rects[2];
    for (int k = 0; k < 2; ++k) rects[k] = TileRect(indices[k]);
    if (!platform::DrawsOutsideRepaints() || IsFrozen() || !IsShownOnScreen()) {
        for (const int index : indices) RefreshTile(index);
        return;
    }
    for (int k = 0; k < 2; ++k) {
        if (!rects[k].IsEmpty()) tiles[static_cast<size_t>(indices[k])].pictures.lookPicture.Clear();
    }
    const wxRect view(GetClientSize());
    if (!rects[0].Intersects(view) && !rects[1].Intersects(view)) return;
    wxClientDC screen(this);
    TileDrawing drawing(screen, [&screen](std::optional<wxGCDC>& shapes) { shapes.emplace(screen); });
    const WindowScale scale = ScaleOf(*this);
    const bool focused = HasFocus();
    for (int k = 0; k < 2; ++k) {
        if (rects[k].Intersects(view)) DrawTile(indices[k], focused, drawing, scale);
    }
}

AppTileLook TileCanvas::LookOf(int index, bool focused) const {
    AppTileLook look;
    look.hovered = index == input->HoveredTile();
    look.focused = focused && index == focusIndex;
    look.missing = Missing(index);
    look.drop = index == dropIndex ? dropIndicator : TileDropIndicator::None;
    return look;
}

int TileCanvas::ScrollBarWidth() {
    if (scrollBarWidth >= 0) return scrollBarWidth;
    if (!platform::ScrollBarsTakeRoom()) return scrollBarWidth = 0;
    if (!tiles.empty()) return 0;
    // The bar shown for a moment by a height to scroll through.
    measuringScrollBar = true;
    const int width = GetClientSize().x;
    SetVirtualSize(0, GetClientSize().y + FromDIP(1000));
    scrollBarWidth = std::max(0, width - GetClientSize().x);
    SetVirtualSize(0, 0);
    measuringScrollBar = false;
    return scrollBarWidth;
}

int TileCanvas::ScreenCapacity(const wxSize& client) const {
    const TileGrid row = LayoutTileGrid(1, FromDIP(tileSize), FromDIP(4), client.x);
    const int pitch = TileGridPitch(row);
    return client.y > 0 ? row.columns * ((client.y + pitch - 1) / pitch) : 0;
}

void TileCanvas::PrepareTiles(const std::vector<const AppEntry*>& entries, int first, int clientWidth) {
    if (entries.empty()) return;
    const DipFn dip = [this](int d) { return FromDIP(d); };
    wxClientDC dc(this);
    // A row more than these: none of them is the page's last tile, widened.
    const int count = first + static_cast<int>(entries.size());
    const TileGrid page = LayoutTileGrid(count, FromDIP(tileSize), FromDIP(4), clientWidth);
    const TileGrid longer = LayoutTileGrid(count + page.columns, page.side, page.border, page.width);
    const WindowScale scale = ScaleOf(*this);
    for (size_t k = 0; k < entries.size(); ++k) {
        const AppEntry& entry = *entries[k];
        const wxSize cell = TileGridRect(longer, first + static_cast<int>(k)).GetSize();
        pictures.Prepare(dc, entry, missingTest && missingTest(entry), cell, dip, scale);
    }
}

void TileCanvas::OnPaint(wxPaintEvent&) {
    painted = true;
    wxAutoBufferedPaintDC paintDc(this);
    const wxRegion update = PaintArea(*this, paintDc);
    paintDc.SetBackground(wxBrush(ThemeBackground));
    paintDc.Clear();
    TileDrawing drawing(paintDc, [&paintDc](std::optional<wxGCDC>& shapes) { shapes.emplace(paintDc); });

    if (tiles.empty()) {
        if (emptyText.empty()) return;
        drawing.Text().SetFont(GetFont());
        drawing.Text().Draw(emptyText, FromDIP(16), FromDIP(16), ThemeTextMuted);
        return;
    }
    const bool focused = HasFocus();
    const WindowScale scale = ScaleOf(*this);
    const DipFn dip = [this](int d) { return FromDIP(d); };
    // Only the tiles in the rows and columns the area meets are looked at (a strip along the
    // right edge meets one column); of those, the ones whose card it meets are drawn. A row's last
    // tile reaches the row's end, past its column when the row is short.
    const wxRect box = update.GetBox();
    const TileRange rows = TileGridVisible(grid, ViewTop(*this) + box.y, box.height);
    const int pitch = TileGridPitch(grid);
    const int firstColumn = std::min(std::max(box.x, 0) / pitch, grid.columns - 1);
    const int lastColumn = std::min(std::max(box.GetRight(), 0) / pitch, grid.columns - 1);
    for (int row = rows.first; row < rows.end; row += grid.columns) {
        const int rowLast = std::min(row + grid.columns, rows.end) - 1;
        for (int i = std::min(row + firstColumn, rowLast); i <= std::min(row + lastColumn, rowLast); ++i) {
            if (update.Contains(TileInkRect(TileRect(i), dip)) != wxOutRegion) DrawTile(i, focused, drawing, scale);
        }
    }
}

// One copy of the tile's picture, composed at its first paint in each look; the badge and the
// drop bar over it.
void TileCanvas::DrawTile(int index, bool focused, TileDrawing& drawing, const WindowScale& scale) {
    const DipFn dip = [this](int d) { return FromDIP(d); };
    wxDC& plain = drawing.plain;
    const wxRect cell = TileRect(index);
    Tile& tile = tiles[static_cast<size_t>(index)];
    AppTileText& measured = pictures.Texts(plain, *tile.entry, cell.GetSize(), dip);
    const AppTileLook look = LookOf(index, focused);
    pictures.Draw(plain, tile.pictures, *tile.entry, measured, look, cell, dip, scale);
    if (measured.badgeSize.x > 0 || look.drop != TileDropIndicator::None) {
        DrawAppTileOverlay(drawing.Shapes(), drawing.Text(), cell, tileSize, pictures.Fonts(), measured, look.drop,
                           dip);
    }
}
