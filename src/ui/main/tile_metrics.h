// Sizes, texts and input rules of an app tile that need no window.
#pragma once

#include <cstdint>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "store/app_entry.h"
#include "ui/kit/dip.h"

constexpr int kTileSizeMin = 32;
constexpr int kTileSizeMax = 180;

int ClampTileSize(int size);
// Edge of the icon in pixels for a tile of tileSize DIP.
int TileIconSize(int tileSize, const DipFn& dip);
// Point size change of the tile's font for the name: -1 below 64 DIP, +1 from 96 DIP.
int TileNameFontDelta(int tileSize);
// Tiles below 48 DIP show the icon alone.
bool TileShowsName(int tileSize);
// The hotkey badge appears on tiles of 96 DIP and more whose entry has a key.
bool TileShowsBadge(int tileSize, const Hotkey& hotkey);

// "★ " and the name for a pinned entry, else the name.
wxString TileNameText(const AppEntry& entry);
wxString TileTooltip(const AppEntry& entry, bool targetMissing);

// The card inside the tile's client area; its right and bottom are the last pixels inside.
wxRect TileCardRect(const wxSize& client, const DipFn& dip);
// The widest the name may be drawn.
int TileNameMaxWidth(const wxRect& card, const DipFn& dip);
// Horizontal padding of the badge text (both sides together).
int TileBadgePadding(const DipFn& dip);
// The widest the badge text may be drawn.
int TileBadgeTextMaxWidth(const wxRect& card, const DipFn& dip);

struct TileLayout {
    wxPoint icon;   // top-left of the icon
    wxPoint name;   // top-left of the name text (when shown)
    wxRect badge;   // the badge's rounded rectangle; empty without a badge
};
// Stacks icon, name and badge, centred in the card. name and badge are the measured sizes
// (the badge already padded); a zero badge means none.
TileLayout ComputeTileLayout(const wxRect& card, int tileSize, int iconSize, const wxSize& name,
                             const wxSize& badge, const DipFn& dip);

struct TileMissingMark {
    wxPoint centre;
    int radius = 0;
};
// The orange mark of a missing target, in the card's top right corner.
TileMissingMark ComputeTileMissingMark(const wxRect& card, int tileSize, const DipFn& dip);
// The drop bar a tile shows while a tile is dragged over it: none, at its left edge (the dragged
// app goes before it) or at its right edge (after it).
enum class TileDropIndicator { None = 0, Before = 1, After = 2 };
// x of the vertical drop bar: the left edge for Before, the right edge for any other value.
int TileDropBarX(const wxRect& card, TileDropIndicator indicator, const DipFn& dip);

// A press becomes a drag once the pointer moved threshold pixels in either axis.
bool IsTileDragStart(const wxPoint& press, const wxPoint& now, int threshold);

// Accepts an activation unless it comes less than half a second after the last accepted one,
// whose steady-clock time (nanoseconds, 0 for none yet) is kept in lastLaunch.
constexpr int64_t kLaunchDebounceNs = 500'000'000;
bool AcceptLaunch(int64_t& lastLaunch, int64_t nowNs);
