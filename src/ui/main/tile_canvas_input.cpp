#include "ui/main/tile_canvas_input.h"

#include <wx/app.h>
#include <wx/utils.h>

#include <chrono>
#include <utility>

#include "platform/tooltip.h"
#include "ui/kit/owner_drawn.h"
#include "ui/main/tile_canvas.h"

namespace {

uint64_t HandleOf(const wxWindow& window) { return reinterpret_cast<uint64_t>(window.GetHandle()); }

int64_t SteadyNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

TileCanvasInput::TileCanvasInput(TileCanvas& canvas, AppTile::Callbacks callbacks_)
    : canvas(canvas), callbacks(std::move(callbacks_)) {
    canvas.Bind(wxEVT_LEFT_DOWN, &TileCanvasInput::OnLeftDown, this);
    canvas.Bind(wxEVT_MOTION, &TileCanvasInput::OnMotion, this);
    canvas.Bind(wxEVT_LEFT_UP, &TileCanvasInput::OnLeftUp, this);
    canvas.Bind(wxEVT_LEFT_DCLICK, &TileCanvasInput::OnLeftDClick, this);
    canvas.Bind(wxEVT_LEAVE_WINDOW, &TileCanvasInput::OnLeaveWindow, this);
    canvas.Bind(wxEVT_MOUSE_CAPTURE_LOST, &TileCanvasInput::OnCaptureLost, this);
    canvas.Bind(wxEVT_RIGHT_UP, &TileCanvasInput::OnRightUp, this);
    BindKeyboardContextMenu(&canvas, [this] {
        const int index = this->canvas.FocusedTile();
        if (index < 0) return;
        const wxRect tile = this->canvas.TileRect(index);
        OpenMenu(index, this->canvas.ClientToScreen(tile.GetPosition() + wxSize(tile.width / 2, tile.height / 2)));
    });
    canvas.Bind(wxEVT_MOUSEWHEEL, &TileCanvasInput::OnWheel, this);
    canvas.Bind(wxEVT_KEY_DOWN, &TileCanvasInput::OnKeyDown, this);
    // At every motion the toolkit asks for the cursor, going up through the parents (on GTK a
    // round trip to the display each) until one answers or has a cursor; between tiles the
    // canvas answers at once that it has none, which leaves the parents' one showing.
    canvas.Bind(wxEVT_SET_CURSOR, [this](wxSetCursorEvent& event) {
        if (this->canvas.GetCursor().IsOk()) event.Skip();
    });
    // One tooltip for the whole page, its text asked for when it is about to show: handing the
    // system a new text at each hover change costs a round trip to the display every time.
    tooltipAsked = platform::AskTooltipText(HandleOf(canvas), [this] { return AskedTooltipText(); });
}

TileCanvasInput::~TileCanvasInput() {
    if (tooltipAsked) platform::AskTooltipText(HandleOf(canvas), nullptr);
}

void TileCanvasInput::Reset(bool launchOnDoubleClick_) {
    if (canvas.HasCapture()) canvas.ReleaseMouse();
    const bool hovered = hoverIndex >= 0;
    EndPress();
    hoverIndex = -1;
    launchOnDoubleClick = launchOnDoubleClick_;
    if (!tooltipAsked) canvas.UnsetToolTip();
    else if (hovered) UpdateTooltip();
}

void TileCanvasInput::TileRemoved(int index) {
    if (pressedIndex == index && canvas.HasCapture()) canvas.ReleaseMouse();
    const auto shift = [index](int& i) {
        if (i == index) i = -1;
        else if (i > index) --i;
    };
    shift(hoverIndex);
    shift(pressedIndex);
    askedText.reset();
}

void TileCanvasInput::SetHover(int index) {
    if (index == hoverIndex) return;
    const int left = hoverIndex;
    hoverIndex = index;
    askedText.reset();
    canvas.RedrawTiles(left, hoverIndex);
    // An asked-for tooltip follows by itself: the system asks again after every motion.
    if (!tooltipAsked) UpdateTooltip();
    const bool hand = index >= 0;
    if (hand != handCursor && !dragging) {
        handCursor = hand;
        canvas.SetCursor(hand ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
    }
}

void TileCanvasInput::UpdateTooltip() {
    askedText.reset();
    if (tooltipAsked) {
        platform::TooltipTextChanged(HandleOf(canvas));
        return;
    }
    const wxString text = TooltipText();
    if (!text.empty()) {
        canvas.SetToolTip(text);
    } else {
        canvas.UnsetToolTip();
    }
}

// None while a tile is dragged: it would follow the pointer across the page.
wxString TileCanvasInput::TooltipText() const {
    return hoverIndex >= 0 && !dragging ? canvas.TileTooltipText(hoverIndex) : wxString();
}

std::string TileCanvasInput::AskedTooltipText() {
    if (!askedText) askedText = TooltipText().utf8_string();
    return *askedText;
}

void TileCanvasInput::EndPress() {
    pressedIndex = -1;
    dragging = false;
    askedText.reset();
    dragEntry = AppEntry{};
    canvas.SetCursor(handCursor ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
}

void TileCanvasInput::Launch(int index) {
    if (index < 0 || index >= canvas.TileCount() || !callbacks.onLaunch) return;
    if (!AcceptLaunch(canvas.tiles[static_cast<size_t>(index)].lastLaunch, SteadyNowNs())) return;
    const AppEntry copy = canvas.TileEntry(index);  // the launch may reload the pages
    callbacks.onLaunch(copy);
}

void TileCanvasInput::OnLeftDown(wxMouseEvent& event) {
    const int index = canvas.HitTest(event.GetPosition());
    if (index < 0) return;
    canvas.RefreshTile(canvas.focusIndex);
    canvas.focusIndex = index;
    canvas.SetFocus();
    canvas.RefreshTile(canvas.focusIndex);
    SetHover(index);
    pressedIndex = index;
    dragging = false;
    pressPoint = canvas.ClientToScreen(event.GetPosition());
    if (!canvas.HasCapture()) canvas.CaptureMouse();
}

void TileCanvasInput::OnMotion(wxMouseEvent& event) {
    // Not passed on once the hover changed: the cursor and tooltip changes send events of their
    // own to the page (on Windows), and a skipped event would then be looked up again.
    if (pressedIndex < 0 || !event.LeftIsDown()) {
        if (pressedIndex < 0) SetHover(canvas.HitTest(event.GetPosition()));
        return;
    }
    const wxPoint p = canvas.ClientToScreen(event.GetPosition());
    if (!dragging) {
        if (!IsTileDragStart(pressPoint, p, canvas.FromDIP(5))) {
            event.Skip();
            return;
        }
        dragging = true;
        dragEntry = canvas.TileEntry(pressedIndex);
        UpdateTooltip();
        canvas.SetCursor(wxCursor(wxCURSOR_SIZING));
        if (callbacks.drag.begin) callbacks.drag.begin(dragEntry, p);
    }
    // A copy each time: the owner may replace the tiles (and end this drag) from the call.
    if (dragging && callbacks.drag.move) callbacks.drag.move(AppEntry(dragEntry), p);
    // GTK holds back the last motion of a burst until the next frame; asking for one (the
    // dragged tile's) lets the drop bar follow the pointer to where it stops.
    if (dragging) canvas.RefreshTile(pressedIndex);
}

void TileCanvasInput::OnLeftUp(wxMouseEvent& event) {
    if (canvas.HasCapture()) canvas.ReleaseMouse();
    const int wasPressed = pressedIndex;
    const bool wasDragging = dragging;
    const AppEntry dragged = dragEntry;
    EndPress();
    SetHover(canvas.HitTest(event.GetPosition()));
    if (wasDragging) UpdateTooltip();
    if (wasDragging) {
        if (callbacks.drag.drop) callbacks.drag.drop(dragged, canvas.ClientToScreen(event.GetPosition()));
        return;
    }
    // Only a press that began on this tile launches: a stray release (the end of a click in a
    // dialog that just closed, say) does nothing.
    if (!launchOnDoubleClick && wasPressed >= 0 && canvas.HitTest(event.GetPosition()) == wasPressed) {
        Launch(wasPressed);
    }
}

void TileCanvasInput::OnLeftDClick(wxMouseEvent& event) {
    if (!launchOnDoubleClick) {
        event.Skip();
        return;
    }
    if (canvas.HasCapture()) canvas.ReleaseMouse();
    EndPress();
    Launch(canvas.HitTest(event.GetPosition()));
}

void TileCanvasInput::OnLeaveWindow(wxMouseEvent&) {
    if (pressedIndex < 0) SetHover(-1);
}

void TileCanvasInput::OnCaptureLost(wxMouseCaptureLostEvent&) {
    const bool wasDragging = dragging;
    EndPress();
    UpdateTooltip();
    if (wasDragging && callbacks.drag.cancel) callbacks.drag.cancel();
    canvas.Refresh();
}

void TileCanvasInput::OnRightUp(wxMouseEvent& event) {
    OpenMenu(canvas.HitTest(event.GetPosition()), wxDefaultPosition);
}

void TileCanvasInput::OpenMenu(int index, const wxPoint& at) {
    if (index < 0 || !callbacks.onContextMenu) return;
    // After the event is done; the copies outlive the tiles should the page be rebuilt.
    wxTheApp->CallAfter(
        [callback = callbacks.onContextMenu, copy = canvas.TileEntry(index), at] { callback(copy, at); });
}

// The wheel moves the tiles under a pointer that stays put: the hover follows once scrolled.
void TileCanvasInput::OnWheel(wxMouseEvent& event) {
    event.Skip();
    canvas.CallAfter([this] {
        const wxPoint p = canvas.ScreenToClient(wxGetMousePosition());
        if (pressedIndex >= 0) return;
        const int before = hoverIndex;
        SetHover(wxRect(canvas.GetClientSize()).Contains(p) ? canvas.HitTest(p) : -1);
        // No motion follows to make the system ask again.
        if (tooltipAsked && hoverIndex != before) UpdateTooltip();
    });
}

void TileCanvasInput::OnKeyDown(wxKeyEvent& event) {
    int dx = 0, dy = 0;
    switch (event.GetKeyCode()) {
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
            Launch(canvas.FocusedTile());
            return;
        case WXK_LEFT: dx = -1; break;
        case WXK_RIGHT: dx = 1; break;
        case WXK_UP: dy = -1; break;
        case WXK_DOWN: dy = 1; break;
        case WXK_TAB:
            // The whole page is one stop: Tab and Shift+Tab go on to the neighbouring controls.
            if (!canvas.HandleAsNavigationKey(event)) event.Skip();
            return;
        default:
            event.Skip();
            return;
    }
    const int target = TileGridStep(canvas.Grid(), canvas.FocusedTile(), dx, dy);
    if (target >= 0) canvas.FocusTile(target);
}
