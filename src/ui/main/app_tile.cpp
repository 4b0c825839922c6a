#include "ui/main/app_tile.h"

#include <wx/app.h>
#include <wx/control.h>
#include <wx/dcbuffer.h>
#include <wx/dcgraph.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "core/wx_text.h"
#include "ui/kit/owner_drawn.h"
#include "ui/kit/theme.h"
#include "ui/main/icon_cache.h"

namespace {

const wxColour kMissingMark(194, 65, 12);

// User texts are drawn as they are: no "&" is taken for a mnemonic.
constexpr int kEllipsizeFlags = wxELLIPSIZE_FLAGS_EXPAND_TABS;

int64_t SteadyNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

AppTile::AppTile(wxWindow* parent, const AppEntry& entry_, EntryCallback onLaunch_, EntryCallback onContextMenu_,
                 DragHandlers dragHandlers_, int size, bool launchOnDoubleClick_, bool targetMissing_,
                 IconCache& icons_)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxNO_BORDER, "panel"),
      entry(entry_),
      icons(icons_),
      onLaunch(std::move(onLaunch_)),
      onContextMenu(std::move(onContextMenu_)),
      dragHandlers(std::move(dragHandlers_)),
      tileSize(ClampTileSize(size)),
      launchOnDoubleClick(launchOnDoubleClick_),
      targetMissing(targetMissing_) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetCursor(wxCursor(wxCURSOR_HAND));
    const int side = FromDIP(tileSize);
    SetMinSize(wxSize(side, side));
    SetToolTip(TileTooltip(entry, targetMissing));

    Bind(wxEVT_PAINT, &AppTile::OnPaint, this);
    Bind(wxEVT_ENTER_WINDOW, &AppTile::OnEnterWindow, this);
    Bind(wxEVT_LEAVE_WINDOW, &AppTile::OnLeaveWindow, this);
    auto repaint = [this](wxFocusEvent& event) {
        Refresh();
        event.Skip();
    };
    Bind(wxEVT_SET_FOCUS, repaint);
    Bind(wxEVT_KILL_FOCUS, repaint);
    Bind(wxEVT_LEFT_DOWN, &AppTile::OnLeftDown, this);
    Bind(wxEVT_MOTION, &AppTile::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &AppTile::OnLeftUp, this);
    Bind(wxEVT_LEFT_DCLICK, &AppTile::OnLeftDClick, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &AppTile::OnCaptureLost, this);
    Bind(wxEVT_RIGHT_UP, &AppTile::OnRightUp, this);
    Bind(wxEVT_KEY_DOWN, &AppTile::OnKeyDown, this);
    RepaintOnResize(this);  // the last tile of a row is widened to the row's end
}

// A tile can go while it holds the mouse (its page is rebuilt during a press); give the capture
// back first so the toolkit is not left pointing at a dead window.
AppTile::~AppTile() {
    if (HasCapture()) ReleaseMouse();
}

void AppTile::SetNavigateHandler(NavigateCallback handler) { onNavigate = std::move(handler); }

void AppTile::SetDropIndicator(TileDropIndicator value) {
    if (value == dropIndicator) return;
    dropIndicator = value;
    Refresh();
}

void AppTile::SetTargetMissing(bool missing) {
    if (missing == targetMissing) return;
    targetMissing = missing;
    SetToolTip(TileTooltip(entry, targetMissing));
    Refresh();
}

void AppTile::OnEnterWindow(wxMouseEvent& event) {
    hovered = true;
    Refresh();
    event.Skip();
}

void AppTile::OnLeaveWindow(wxMouseEvent& event) {
    hovered = false;
    Refresh();
    event.Skip();
}

void AppTile::OnLeftDown(wxMouseEvent& event) {
    SetFocus();
    pressed = true;
    dragging = false;
    pressPoint = ClientToScreen(event.GetPosition());
    if (!HasCapture()) CaptureMouse();
}

void AppTile::OnMotion(wxMouseEvent& event) {
    if (!pressed || !event.LeftIsDown()) {
        event.Skip();
        return;
    }
    const wxPoint p = ClientToScreen(event.GetPosition());
    if (!dragging) {
        if (!IsTileDragStart(pressPoint, p, FromDIP(5))) {
            event.Skip();
            return;
        }
        dragging = true;
        SetCursor(wxCursor(wxCURSOR_SIZING));
        if (dragHandlers.begin) dragHandlers.begin(entry, p);
    }
    if (dragHandlers.move) dragHandlers.move(entry, p);
}

void AppTile::EndPress() {
    pressed = false;
    dragging = false;
    SetCursor(wxCursor(wxCURSOR_HAND));
}

void AppTile::OnLeftUp(wxMouseEvent& event) {
    if (HasCapture()) ReleaseMouse();
    const bool wasPressed = pressed;
    const bool wasDragging = dragging;
    EndPress();
    if (wasDragging) {
        if (dragHandlers.drop) dragHandlers.drop(entry, ClientToScreen(event.GetPosition()));
        return;
    }
    // Only a press that began on this tile launches: a stray release (the end of a click in a
    // dialog that just closed, say) does nothing.
    if (!launchOnDoubleClick && wasPressed && GetClientRect().Contains(event.GetPosition())) Launch();
}

void AppTile::OnLeftDClick(wxMouseEvent& event) {
    if (!launchOnDoubleClick) {
        event.Skip();
        return;
    }
    if (HasCapture()) ReleaseMouse();
    EndPress();
    if (GetClientRect().Contains(event.GetPosition())) Launch();
}

void AppTile::OnCaptureLost(wxMouseCaptureLostEvent&) {
    const bool wasDragging = dragging;
    EndPress();
    if (wasDragging && dragHandlers.cancel) dragHandlers.cancel();
    Refresh();
}

void AppTile::OnRightUp(wxMouseEvent&) {
    if (!onContextMenu) return;
    // After the mouse event is done; the copies outlive the tile should its page be rebuilt.
    wxTheApp->CallAfter([callback = onContextMenu, copy = entry] { callback(copy); });
}

void AppTile::OnKeyDown(wxKeyEvent& event) {
    int dx = 0, dy = 0;
    switch (event.GetKeyCode()) {
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
            Launch();
            return;
        case WXK_LEFT: dx = -1; break;
        case WXK_RIGHT: dx = 1; break;
        case WXK_UP: dy = -1; break;
        case WXK_DOWN: dy = 1; break;
        default:
            event.Skip();
            return;
    }
    if (onNavigate) onNavigate(this, dx, dy);
}

void AppTile::Launch() {
    if (!onLaunch) return;
    if (!AcceptLaunch(lastLaunch, SteadyNowNs())) return;
    onLaunch(entry);
}

void AppTile::OnPaint(wxPaintEvent&) {
    const DipFn dip = [this](int d) { return FromDIP(d); };
    wxAutoBufferedPaintDC paintDc(this);
    ClearWithParentBackground(paintDc, this, ThemeBackground);
    wxGCDC dc(paintDc);
    PaintText text(paintDc, dc);

    const wxRect card = TileCardRect(GetClientSize(), dip);
    const int radius = FromDIP(6);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ThemeShadow));
    dc.DrawRoundedRectangle(card.x, card.y + FromDIP(2), card.width, card.height, radius);

    const bool focused = HasFocus();
    if (focused) {
        dc.SetPen(wxPen(ThemeAccent, FromDIP(2), wxPENSTYLE_SOLID));
    } else {
        dc.SetPen(wxPen(hovered ? ThemeAccent : ThemeBorder, 1, wxPENSTYLE_SOLID));
    }
    dc.SetBrush(wxBrush(focused || hovered ? ThemeSurfaceAlt : ThemeSurface));
    dc.DrawRoundedRectangle(card, radius);

    wxFont nameFont = GetFont();
    nameFont.SetPointSize(nameFont.GetPointSize() + TileNameFontDelta(tileSize));
    nameFont.MakeBold();
    text.SetFont(nameFont);
    const wxString name = text.EllipsizeEnd(TileNameText(entry), TileNameMaxWidth(card, dip), kEllipsizeFlags);
    const wxSize nameSize = text.Extent(name);

    wxFont badgeFont = GetFont();
    badgeFont.SetPointSize(std::max(badgeFont.GetPointSize() - 1, 8));
    wxString badgeText;
    wxSize badgeTextSize;
    wxSize badge;
    if (TileShowsBadge(tileSize, entry.hotkey)) {
        text.SetFont(badgeFont);
        badgeText = HotkeyToText(entry.hotkey);
        const int pad = TileBadgePadding(dip);
        if (text.Extent(badgeText).x + pad > TileNameMaxWidth(card, dip)) {
            badgeText = text.EllipsizeEnd(badgeText, TileBadgeTextMaxWidth(card, dip), kEllipsizeFlags);
        }
        badgeTextSize = text.Extent(badgeText);
        badge = wxSize(badgeTextSize.x + pad, badgeTextSize.y + 2 * FromDIP(4));
    }

    if (!iconBitmap.IsOk()) iconBitmap = icons.Icon(U(entry.target), TileIconSize(tileSize, dip));
    const int iconSize = iconBitmap.GetWidth();
    const TileLayout layout = ComputeTileLayout(card, tileSize, iconSize, nameSize, badge, dip);
    dc.DrawBitmap(iconBitmap, layout.icon, true);

    if (TileShowsName(tileSize)) {
        text.SetFont(nameFont);
        text.Draw(name, layout.name.x, layout.name.y, ThemeText);
        if (!layout.badge.IsEmpty()) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(ThemeAccentSoft));
            dc.DrawRoundedRectangle(layout.badge, layout.badge.height * 0.5);
            text.SetFont(badgeFont);
            text.Draw(badgeText, layout.badge.x + (layout.badge.width - badgeTextSize.x) / 2,
                      layout.badge.y + (layout.badge.height - badgeTextSize.y) / 2, ThemeAccentText);
        }
    }

    if (targetMissing) {
        const TileMissingMark mark = ComputeTileMissingMark(card, tileSize, dip);
        const int cx = mark.centre.x, cy = mark.centre.y, r = mark.radius;
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(kMissingMark));
        dc.DrawCircle(cx, cy, r);
        dc.SetPen(wxPen(*wxWHITE, FromDIP(2), wxPENSTYLE_SOLID));
        dc.DrawLine(cx, cy - r / 2, cx, cy + r / 6);
        dc.DrawPoint(cx, cy + r / 2 + FromDIP(1));
    }

    if (dropIndicator != TileDropIndicator::None) {
        const int x = TileDropBarX(card, dropIndicator, dip);
        dc.SetPen(wxPen(ThemeAccent, FromDIP(3), wxPENSTYLE_SOLID));
        dc.DrawLine(x, card.y + FromDIP(10), x, card.GetBottom() - FromDIP(10));
    }
}
