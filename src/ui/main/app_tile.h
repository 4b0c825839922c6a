// The square, owner-drawn card of one app on a category page: file icon, name (with a star when
// pinned), the hotkey as a badge on large tiles, a warning mark for a missing target and a drop
// bar while another tile is dragged over it. It turns input into requests to its owner and
// decides nothing itself.
#pragma once

#include <cstdint>
#include <functional>

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/panel.h>

#include "store/app_entry.h"
#include "ui/main/tile_metrics.h"

class IconCache;

class AppTile : public wxPanel {
public:
    // The steps of a tile drag; positions are screen coordinates. Empty ones are not called.
    struct DragHandlers {
        std::function<void(const AppEntry&, const wxPoint&)> begin;
        std::function<void(const AppEntry&, const wxPoint&)> move;
        std::function<void(const AppEntry&, const wxPoint&)> drop;
        std::function<void()> cancel;
    };
    using EntryCallback = std::function<void(const AppEntry&)>;
    using NavigateCallback = std::function<void(AppTile*, int dx, int dy)>;

    // size in DIP (clamped to 32..180); launchOnDoubleClick false: a single click launches. The
    // icon comes from icons (which outlives the tile) at the first paint.
    AppTile(wxWindow* parent, const AppEntry& entry, EntryCallback onLaunch, EntryCallback onContextMenu,
            DragHandlers dragHandlers, int size, bool launchOnDoubleClick, bool targetMissing, IconCache& icons);
    ~AppTile() override;

    bool AcceptsFocus() const override { return true; }

    void SetNavigateHandler(NavigateCallback handler);
    // Repaints only when the indicator changes.
    void SetDropIndicator(TileDropIndicator value);
    // The missing-target mark and tooltip, for an answer that came after the tile was made.
    void SetTargetMissing(bool missing);

private:
    void OnPaint(wxPaintEvent& event);
    void OnEnterWindow(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void Launch();
    void EndPress();
    int Dip(int dip) const { return FromDIP(dip); }

    AppEntry entry;
    IconCache& icons;
    wxBitmap iconBitmap;  // from icons, at the first paint
    EntryCallback onLaunch;
    EntryCallback onContextMenu;
    NavigateCallback onNavigate;
    DragHandlers dragHandlers;
    bool hovered = false;
    bool pressed = false;
    bool dragging = false;
    wxPoint pressPoint{0, 0};
    TileDropIndicator dropIndicator = TileDropIndicator::None;
    int tileSize;
    bool launchOnDoubleClick;
    bool targetMissing;
    int64_t lastLaunch = 0;  // steady clock, nanoseconds
};
