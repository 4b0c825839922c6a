// The pointer and keys of a TileCanvas: the hovered tile with its tooltip and hand cursor, a
// press that becomes a click or a drag, the right button, the arrow keys and Enter. It keeps the
// state of the hover and the press and turns input into the requests of AppTile::Callbacks; the
// canvas owns it and draws the hover it reports.
#pragma once

#include <wx/event.h>
#include <wx/gdicmn.h>

#include <optional>
#include <string>

#include "store/app_entry.h"
#include "ui/main/app_tile.h"

class TileCanvas;

class TileCanvasInput {
public:
    // Binds the canvas's mouse and key events; a part of the canvas, it lives as long as it.
    TileCanvasInput(TileCanvas& canvas, AppTile::Callbacks callbacks);
    ~TileCanvasInput();
    TileCanvasInput(const TileCanvasInput&) = delete;
    TileCanvasInput& operator=(const TileCanvasInput&) = delete;

    int HoveredTile() const { return hoverIndex; }
    bool LaunchOnDoubleClick() const { return launchOnDoubleClick; }
    // New tiles: any press ends, nothing is hovered and no tooltip shows. launchOnDoubleClick
    // false: a single click launches.
    void Reset(bool launchOnDoubleClick);
    // Called before the tile at index leaves the page: a press on it gives the mouse back, the
    // hover and press past it move down one.
    void TileRemoved(int index);
    // Shows the hovered tile's tooltip as it reads now.
    void UpdateTooltip();
    // The tooltip's text as it reads now: the hovered tile's, none while a tile is dragged.
    wxString TooltipText() const;
    // Asks for the tile's launch unless it was just launched.
    void Launch(int index);

private:
    // The text for the system, made once per hover: it asks at every motion.
    std::string AskedTooltipText();
    void SetHover(int index);
    void EndPress();

    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnRightUp(wxMouseEvent& event);
    // Asks for the tile's menu at the screen point at, after the event that asked.
    void OpenMenu(int index, const wxPoint& at);
    void OnWheel(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    TileCanvas& canvas;
    AppTile::Callbacks callbacks;
    bool launchOnDoubleClick = true;
    int hoverIndex = -1;
    int pressedIndex = -1;
    bool dragging = false;
    AppEntry dragEntry;  // the dragged tile's entry, a copy: a reload may replace the tiles
    wxPoint pressPoint{0, 0};
    bool handCursor = false;
    // The system asks for the tooltip's text (GTK), rather than being given one at every change.
    bool tooltipAsked = false;
    std::optional<std::string> askedText;  // until the hover, the drag or the tile's answers change
};
