/*
 * Computes a tile's measurements, texts and input decisions from plain values. The thresholds 48,
 * 64 and 96 are compared with the tile size in DIP, before scaling, so a tile shows the same parts
 * at every scale, while distances go through dip. The card rectangle is the base for the text
 * limits, the layout, the missing mark and the drop bar. ComputeTileLayout needs the name and
 * badge measured beforehand.
 */
#include "ui/main/tile_metrics.h"

#include <algorithm>
#include <cstdlib>

#include "core/wx_text.h"

int ClampTileSize(int size) { return std::clamp(size, kTileSizeMin, kTileSizeMax); }

int TileIconSize(int tileSize, const DipFn& dip) {
    const int s = dip(tileSize);
    // A share of the scaled tile with a lower limit for each band. Where dip changes nothing, 40
    // gives 22, 48 gives 18 raised to 20, and 136 gives 46.
    if (tileSize < 48) return std::max(dip(12), s * 55 / 100);
    if (tileSize < 96) return std::max(dip(20), s * 38 / 100);
    return std::max(dip(30), s * 46 / 136);
}

int TileNameFontDelta(int tileSize) {
    if (tileSize < 64) return -1;
    return tileSize >= 96 ? 1 : 0;
}

bool TileShowsName(int tileSize) { return tileSize >= 48; }

bool TileShowsBadge(int tileSize, const Hotkey& hotkey) { return hotkey.key != 0 && tileSize >= 96; }

wxString TileNameText(const AppEntry& entry) {
    const wxString name = U(entry.name);
    return entry.pinned ? U("★ ") + name : name;
}

wxString TileTooltip(const AppEntry& entry, bool targetMissing) {
    wxString tip = TileNameText(entry);
    tip << "\n" << U(entry.target);
    if (!entry.category_name.empty()) {
        tip << U("\n分类: ") << U(entry.category_name);
    }
    if (entry.hotkey.key != 0) tip << U("\n快捷键: ") << HotkeyToText(entry.hotkey);
    tip << U("\n方向键选择 · Enter 启动");
    if (targetMissing) tip << U("\n⚠ 目标文件不存在，点击可重新定位");
    return tip;
}

wxRect TileCardRect(const wxSize& client, const DipFn& dip) {
    return wxRect(wxPoint(0, 0), client).Deflate(dip(3));
}

int TileNameMaxWidth(const wxRect& card, const DipFn& dip) { return card.width - dip(12); }

// One side is scaled first and then doubled, so both sides get the same whole number of pixels.
int TileBadgePadding(const DipFn& dip) { return 2 * dip(9); }

int TileBadgeTextMaxWidth(const wxRect& card, const DipFn& dip) {
    return card.width - dip(12) - TileBadgePadding(dip);
}

TileLayout ComputeTileLayout(const wxRect& card, int tileSize, int iconSize, const wxSize& name,
                             const wxSize& badge, const DipFn& dip) {
    const bool hasBadge = badge.x > 0 && badge.y > 0;
    // Parts that are not shown add no height, so an icon alone sits in the middle of the card.
    const int nameBlock = TileShowsName(tileSize) ? name.y + dip(6) : 0;
    const int badgeBlock = hasBadge ? badge.y + dip(6) : 0;
    TileLayout layout;
    layout.icon.x = card.x + (card.width - iconSize) / 2;
    layout.icon.y = card.y + (card.height - (iconSize + nameBlock + badgeBlock)) / 2;
    layout.name.x = card.x + (card.width - name.x) / 2;
    layout.name.y = layout.icon.y + iconSize + dip(6);
    if (hasBadge) {
        // Stacked below the name's height even if the name is hidden; TileShowsBadge starts at 96
        // and names at 48, so a badge it allows has a name above it.
        layout.badge = wxRect(card.x + (card.width - badge.x) / 2, layout.name.y + name.y + dip(6),
                              badge.x, badge.y);
    }
    return layout;
}

TileMissingMark ComputeTileMissingMark(const wxRect& card, int tileSize, const DipFn& dip) {
    TileMissingMark mark;
    mark.radius = tileSize >= 48 ? dip(7) : dip(5);
    // GetRight is the last pixel inside the card, not one past it.
    mark.centre.x = card.GetRight() - mark.radius - dip(3);
    mark.centre.y = card.y + mark.radius + dip(3);
    return mark;
}

int TileDropBarX(const wxRect& card, TileDropIndicator indicator, const DipFn& dip) {
    return indicator == TileDropIndicator::Before ? card.x + dip(1) : card.GetRight() - dip(1);
}

bool IsTileDragStart(const wxPoint& press, const wxPoint& now, int threshold) {
    // Each axis is tested alone: with threshold 4, a move of (3, 3) is still a press and (4, 0) is
    // a drag.
    return std::abs(now.x - press.x) >= threshold || std::abs(now.y - press.y) >= threshold;
}

bool AcceptLaunch(int64_t& lastLaunch, int64_t nowNs) {
    // A refused activation leaves lastLaunch as it was, so repeated clicks do not prolong the
    // wait: after one accepted at 1.0 s, 1.4 s is refused and 1.5 s accepted.
    if (lastLaunch != 0 && nowNs - lastLaunch < kLaunchDebounceNs) return false;
    lastLaunch = nowNs;
    return true;
}
