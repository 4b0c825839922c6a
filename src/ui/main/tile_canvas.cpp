#include "ui/main/tile_canvas.h"

#include <wx/access.h>
#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/dcgraph.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <unordered_map>
#include <utility>

#include "core/wx_text.h"
#include "ui/kit/owner_drawn.h"
#include "ui/kit/theme.h"
#include "ui/main/main_frame_logic.h"

namespace {

int64_t SteadyNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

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
        canvas->Launch(childId - 1);
        return wxACC_OK;
    }

private:
    bool Valid(int childId) const { return childId >= 1 && childId <= canvas->TileCount(); }

    TileCanvas* canvas;
};
#endif

TileCanvas::TileCanvas(wxWindow* parent, AppTile::Callbacks callbacks_, IconCache& icons, AppTileTextCache& texts)
    : wxScrolledCanvas(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxVSCROLL | wxWANTS_CHARS | wxNO_BORDER | wxFULL_REPAINT_ON_RESIZE, "panel"),
      callbacks(std::move(callbacks_)),
      icons(icons),
      texts(texts) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(ThemeBackground);
    // Set, not inherited: every paint DC asks for both, and an inherited one is looked up in the
    // toolkit's styles each time (as much as drawing the two tiles of a hover change).
    SetFont(GetFont());
    SetForegroundColour(ThemeText);
    SetScrollRate(0, FromDIP(8));
    ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_DEFAULT);
    MakeFonts();
#if wxUSE_ACCESSIBILITY
    SetAccessible(new TileCanvasAccessible(this));
#endif

    Bind(wxEVT_PAINT, &TileCanvas::OnPaint, this);
    Bind(wxEVT_SIZE, &TileCanvas::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &TileCanvas::OnLeftDown, this);
    Bind(wxEVT_MOTION, &TileCanvas::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &TileCanvas::OnLeftUp, this);
    Bind(wxEVT_LEFT_DCLICK, &TileCanvas::OnLeftDClick, this);
    Bind(wxEVT_LEAVE_WINDOW, &TileCanvas::OnLeaveWindow, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &TileCanvas::OnCaptureLost, this);
    Bind(wxEVT_RIGHT_UP, &TileCanvas::OnRightUp, this);
    Bind(wxEVT_KEY_DOWN, &TileCanvas::OnKeyDown, this);
    // The wheel moves the tiles under a pointer that stays put: the hover follows once scrolled.
    Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) {
        event.Skip();
        CallAfter([this] {
            const wxPoint p = ScreenToClient(wxGetMousePosition());
            if (pressedIndex < 0) SetHover(wxRect(GetClientSize()).Contains(p) ? HitTest(p) : -1);
        });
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
        MakeFonts();
        for (Tile& tile : tiles) tile.icon = wxBitmap();
        Relayout();
        event.Skip();
    });
}

// A page can go while it holds the mouse (a press during a reload); give the capture back first
// so the toolkit is not left pointing at a dead window.
TileCanvas::~TileCanvas() {
    if (HasCapture()) ReleaseMouse();
}

void TileCanvas::MakeFonts() {
    fonts = MakeAppTileFonts(GetFont(), tileSize);
    cardImages.Clear();
}

void TileCanvas::SetTiles(std::vector<const AppEntry*> entries, int size, bool launchOnDoubleClick_) {
    const int64_t focusedId = FocusedTile() >= 0 ? TileEntry(FocusedTile()).id : 0;
    if (HasCapture()) ReleaseMouse();
    EndPress();
    // An entry that stays (the next keystroke of a search, mostly) keeps its icon, unless the
    // tiles change size.
    const int clamped = ClampTileSize(size);
    std::unordered_map<const AppEntry*, Tile> kept;
    if (clamped == tileSize) {
        for (Tile& tile : tiles) kept.emplace(tile.entry, std::move(tile));
    } else {
        tileSize = clamped;
        MakeFonts();
    }
    tiles.clear();
    tiles.reserve(entries.size());
    focusIndex = 0;
    for (const AppEntry* entry : entries) {
        if (entry->id == focusedId && focusedId != 0) focusIndex = static_cast<int>(tiles.size());
        const auto found = kept.find(entry);
        tiles.push_back(found != kept.end() ? std::move(found->second) : Tile{entry, wxBitmap(), 0});
    }
    hoverIndex = -1;
    dropIndex = -1;
    dropIndicator = TileDropIndicator::None;
    launchOnDoubleClick = launchOnDoubleClick_;
    UnsetToolTip();
    Scroll(0, 0);  // new tiles are shown from the first row, as a new page would be
    Relayout();
}

void TileCanvas::ClearTiles() { SetTiles({}, tileSize, launchOnDoubleClick); }

void TileCanvas::SetEmptyText(const wxString& text) {
    emptyText = text;
    if (tiles.empty()) Refresh();
}

void TileCanvas::SetMissingTest(MissingTest test) {
    missingTest = std::move(test);
    Refresh();
}

void TileCanvas::MissingMarksChanged() {
    UpdateTooltip();
    Refresh();
}

void TileCanvas::Relayout() {
    const wxSize client = GetClientSize();
    grid = LayoutTileGrid(TileCount(), FromDIP(tileSize), FromDIP(4), client.x);
    SetVirtualSize(0, TileGridHeight(grid));
    Refresh();
}

int TileCanvas::ViewTop() const {
    int unitX = 0, unitY = 0;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    return GetViewStart().y * unitY;
}

wxRect TileCanvas::TileRect(int index) const {
    wxRect rect = TileGridRect(grid, index);
    if (!rect.IsEmpty()) rect.Offset(0, -ViewTop());
    return rect;
}

int TileCanvas::HitTest(const wxPoint& clientPoint) const {
    return TileGridHitTest(grid, clientPoint + wxPoint(0, ViewTop()));
}

TileDropSlot TileCanvas::DropSlotAtScreen(const wxPoint& screenPoint) const {
    const wxPoint p = ScreenToClient(screenPoint);
    if (!wxRect(GetClientSize()).Contains(p)) return TileDropSlot{};
    return TileGridDropSlot(grid, p + wxPoint(0, ViewTop()));
}

TileRange TileCanvas::VisibleTiles() const { return TileGridVisible(grid, ViewTop(), GetClientSize().y); }

void TileCanvas::RefreshTile(int index) {
    const wxRect rect = TileRect(index);
    if (!rect.IsEmpty()) RefreshRect(rect, false);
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
        ScrollStepToShow(rect.y, rect.height, ViewTop(), GetClientSize().y, unitY, FromDIP(8));
    if (step) Scroll(-1, *step);
}

void TileCanvas::RemoveTile(int index) {
    if (index < 0 || index >= TileCount()) return;
    if (pressedIndex == index && HasCapture()) ReleaseMouse();
    tiles.erase(tiles.begin() + index);
    const auto shift = [index](int& i) {
        if (i == index) i = -1;
        else if (i > index) --i;
    };
    shift(hoverIndex);
    shift(pressedIndex);
    shift(dropIndex);
    if (dropIndex < 0) dropIndicator = TileDropIndicator::None;
    if (focusIndex > index || focusIndex >= TileCount()) focusIndex = std::max(0, focusIndex - 1);
    Relayout();
}

bool TileCanvas::Missing(int index) const { return missingTest && missingTest(TileEntry(index)); }

wxString TileCanvas::TileTooltipText(int index) const { return TileTooltip(TileEntry(index), Missing(index)); }

void TileCanvas::SetHover(int index) {
    if (index == hoverIndex) return;
    RefreshTile(hoverIndex);
    hoverIndex = index;
    RefreshTile(hoverIndex);
    UpdateTooltip();
    const bool hand = index >= 0;
    if (hand != handCursor && !dragging) {
        handCursor = hand;
        SetCursor(hand ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
    }
}

void TileCanvas::UpdateTooltip() {
    // None while a tile is dragged: it would follow the pointer across the page.
    if (hoverIndex >= 0 && !dragging) {
        SetToolTip(TileTooltipText(hoverIndex));
    } else {
        UnsetToolTip();
    }
}

void TileCanvas::EndPress() {
    pressedIndex = -1;
    dragging = false;
    dragEntry = AppEntry{};
    SetCursor(handCursor ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
}

void TileCanvas::Launch(int index) {
    if (index < 0 || index >= TileCount() || !callbacks.onLaunch) return;
    if (!AcceptLaunch(tiles[static_cast<size_t>(index)].lastLaunch, SteadyNowNs())) return;
    const AppEntry copy = TileEntry(index);  // the launch may reload the pages
    callbacks.onLaunch(copy);
}

void TileCanvas::OnSize(wxSizeEvent& event) {
    if (GetClientSize().x != grid.width) Relayout();
    event.Skip();  // the scrolled window adjusts its scroll bar
}

void TileCanvas::OnLeftDown(wxMouseEvent& event) {
    const int index = HitTest(event.GetPosition());
    if (index < 0) return;
    RefreshTile(focusIndex);
    focusIndex = index;
    SetFocus();
    RefreshTile(focusIndex);
    SetHover(index);
    pressedIndex = index;
    dragging = false;
    pressPoint = ClientToScreen(event.GetPosition());
    if (!HasCapture()) CaptureMouse();
}

void TileCanvas::OnMotion(wxMouseEvent& event) {
    // Not passed on once the hover changed: the cursor and tooltip changes send events of their
    // own to the page (on Windows), and a skipped event would then be looked up again.
    if (pressedIndex < 0 || !event.LeftIsDown()) {
        if (pressedIndex < 0) SetHover(HitTest(event.GetPosition()));
        return;
    }
    const wxPoint p = ClientToScreen(event.GetPosition());
    if (!dragging) {
        if (!IsTileDragStart(pressPoint, p, FromDIP(5))) {
            event.Skip();
            return;
        }
        dragging = true;
        dragEntry = TileEntry(pressedIndex);
        UpdateTooltip();
        SetCursor(wxCursor(wxCURSOR_SIZING));
        if (callbacks.drag.begin) callbacks.drag.begin(dragEntry, p);
    }
    // A copy each time: the owner may replace the tiles (and end this drag) from the call.
    if (dragging && callbacks.drag.move) callbacks.drag.move(AppEntry(dragEntry), p);
    // GTK holds back the last motion of a burst until the next frame; asking for one (the
    // dragged tile's) lets the drop bar follow the pointer to where it stops.
    if (dragging) RefreshTile(pressedIndex);
}

void TileCanvas::OnLeftUp(wxMouseEvent& event) {
    if (HasCapture()) ReleaseMouse();
    const int wasPressed = pressedIndex;
    const bool wasDragging = dragging;
    const AppEntry dragged = dragEntry;
    EndPress();
    SetHover(HitTest(event.GetPosition()));
    if (wasDragging) UpdateTooltip();
    if (wasDragging) {
        if (callbacks.drag.drop) callbacks.drag.drop(dragged, ClientToScreen(event.GetPosition()));
        return;
    }
    // Only a press that began on this tile launches: a stray release (the end of a click in a
    // dialog that just closed, say) does nothing.
    if (!launchOnDoubleClick && wasPressed >= 0 && HitTest(event.GetPosition()) == wasPressed) Launch(wasPressed);
}

void TileCanvas::OnLeftDClick(wxMouseEvent& event) {
    if (!launchOnDoubleClick) {
        event.Skip();
        return;
    }
    if (HasCapture()) ReleaseMouse();
    EndPress();
    Launch(HitTest(event.GetPosition()));
}

void TileCanvas::OnLeaveWindow(wxMouseEvent&) {
    if (pressedIndex < 0) SetHover(-1);
}

void TileCanvas::OnCaptureLost(wxMouseCaptureLostEvent&) {
    const bool wasDragging = dragging;
    EndPress();
    UpdateTooltip();
    if (wasDragging && callbacks.drag.cancel) callbacks.drag.cancel();
    Refresh();
}

void TileCanvas::OnRightUp(wxMouseEvent& event) {
    const int index = HitTest(event.GetPosition());
    if (index < 0 || !callbacks.onContextMenu) return;
    // After the mouse event is done; the copies outlive the tiles should the page be rebuilt.
    wxTheApp->CallAfter([callback = callbacks.onContextMenu, copy = TileEntry(index)] { callback(copy); });
}

void TileCanvas::OnKeyDown(wxKeyEvent& event) {
    int dx = 0, dy = 0;
    switch (event.GetKeyCode()) {
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
            Launch(FocusedTile());
            return;
        case WXK_LEFT: dx = -1; break;
        case WXK_RIGHT: dx = 1; break;
        case WXK_UP: dy = -1; break;
        case WXK_DOWN: dy = 1; break;
        case WXK_TAB:
            // The whole page is one stop: Tab and Shift+Tab go on to the neighbouring controls.
            if (!HandleAsNavigationKey(event)) event.Skip();
            return;
        default:
            event.Skip();
            return;
    }
    const int target = TileGridStep(grid, FocusedTile(), dx, dy);
    if (target >= 0) FocusTile(target);
}

void TileCanvas::OnPaint(wxPaintEvent&) {
    const DipFn dip = [this](int d) { return FromDIP(d); };
    wxAutoBufferedPaintDC paintDc(this);
    paintDc.SetBackground(wxBrush(ThemeBackground));
    paintDc.Clear();
    wxGCDC dc(paintDc);
    PaintText text(paintDc, dc);

    if (tiles.empty()) {
        if (emptyText.empty()) return;
        text.SetFont(GetFont());
        text.Draw(emptyText, FromDIP(16), FromDIP(16), ThemeTextMuted);
        return;
    }
    const wxRegion& update = GetUpdateRegion();
    const bool focused = HasFocus();
    const TileRange shown = VisibleTiles();
    for (int i = shown.first; i < shown.end; ++i) {
        const wxRect cell = TileRect(i);
        if (update.Contains(cell) == wxOutRegion) continue;
        Tile& tile = tiles[static_cast<size_t>(i)];
        wxRect card = TileCardRect(cell.GetSize(), dip);
        if (!tile.icon.IsOk()) tile.icon = icons.Icon(U(tile.entry->target), TileIconSize(tileSize, dip));
        AppTileText& measured = texts.Texts(text, *tile.entry, tileSize, card, fonts, dip);
        AppTileLook look;
        look.hovered = i == hoverIndex;
        look.focused = focused && i == focusIndex;
        look.missing = Missing(i);
        look.drop = i == dropIndex ? dropIndicator : TileDropIndicator::None;
        paintDc.DrawBitmap(cardImages.Image(cell.GetSize(), CardLookOf(look), dip, GetContentScaleFactor()),
                           cell.GetPosition());
        DrawAppTile(paintDc, dc, text, cell, tileSize, tile.icon, fonts, measured, look, dip);
    }
}
