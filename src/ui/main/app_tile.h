// One app's tile on a page of tiles: its file icon, its name (with a star when pinned), the hotkey
// as a badge on large tiles, a warning mark for a missing target and a drop bar while another tile
// is dragged over it. The page (TileCanvas) keeps every tile's state, draws each visible tile with
// these functions and turns input into the requests below; it decides nothing itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "store/app_entry.h"
#include "ui/kit/dip.h"
#include "ui/kit/held_bitmap.h"
#include "ui/kit/window_bitmap.h"
#include "ui/main/tile_metrics.h"

class PaintText;
class wxDC;
class wxGCDC;

// The requests a tile hands to its owner.
struct AppTile {
    // The steps of a tile drag; positions are screen coordinates. Empty ones are not called.
    struct DragHandlers {
        std::function<void(const AppEntry&, const wxPoint&)> begin;
        std::function<void(const AppEntry&, const wxPoint&)> move;
        std::function<void(const AppEntry&, const wxPoint&)> drop;
        std::function<void()> cancel;
    };
    using EntryCallback = std::function<void(const AppEntry&)>;
    // The entry and the screen point its menu opens at; wxDefaultPosition: at the pointer.
    using MenuCallback = std::function<void(const AppEntry&, const wxPoint&)>;
    struct Callbacks {
        EntryCallback onLaunch;      // an accepted activation: click, double click or Enter
        MenuCallback onContextMenu;  // right button released on the tile, or the menu key on the
                                     // focused one (at that tile); after the event
        DragHandlers drag;           // all empty where tiles cannot be dragged
    };
};

// The fonts of the tiles of one size, made from the page's font once per size, with the width of
// "..." in each, measured when a text is first shortened (-1 until then).
struct AppTileFonts {
    wxFont name;
    wxFont badge;
    int nameEllipsisWidth = -1;
    int badgeEllipsisWidth = -1;
};
AppTileFonts MakeAppTileFonts(const wxFont& base, int tileSize);

// One tile's texts, shortened to its card and measured: made once per text and card width.
struct AppTileText {
    int cardWidth = -1;  // the width they were made for; -1 not yet
    wxString name;
    wxSize nameSize;
    wxString badge;
    wxSize badgeTextSize;
    wxSize badgeSize;  // the padded badge; zero without one
    // The name drawn on the card's fill, normal [0] and hovered or focused [1]: a layer of the
    // tile's picture in that look, made when the first of those is composed (laying out and
    // drawing text costs the most of a tile).
    HeldBitmap nameImages[2];
    WindowScale nameScale;  // the scale they and the pictures were made at
    // The whole tile in the normal look as one picture, without [0] and with [1] the missing
    // mark: made at its first paint (or ahead), then one copy at each paint.
    ComposedPicture pictures[2];
    uint64_t used = 0;  // when its images were last drawn (AppTileTextCache::ImagesUsed); 0 never
    size_t bytes = 0;   // its images' bytes when they were last drawn
};
// Fills texts for entry on a card, unless it already holds them for that card's width; dc is the
// plain DC the texts are drawn with.
void MeasureAppTileText(wxDC& dc, const AppEntry& entry, int tileSize, const wxRect& card, AppTileFonts& fonts,
                        const DipFn& dip, AppTileText& texts);

// The measured texts of the tiles, shared by the pages that show the same entries: each made once
// per entry, tile size, card width and scale. An entry must not change while it is cached here.
class AppTileTextCache {
public:
    AppTileText& Texts(wxDC& dc, const AppEntry& entry, int tileSize, const wxRect& card, AppTileFonts& fonts,
                       const DipFn& dip);
    void Clear() {
        texts.clear();
        used = 0;
        imageBytes = 0;
    }
    size_t Count() const { return texts.size(); }
    // Drops the images (names and pictures) of every entry but those kept; the measured texts
    // stay, and a tile shown again makes its images at its paint.
    void DropImagesExcept(const std::unordered_set<const AppEntry*>& kept);
    // The entries that hold a name image.
    size_t ImageCount() const;
    // Notes that texts' images (names, pictures) were just drawn, and counts their bytes. Once they
    // and the others' come to more bytes than kImageBytes, or far more entries than a few screens
    // hold them, those drawn longest ago lose theirs: a page scrolled through thousands of tiles
    // keeps no picture for each (on X each is held by the X server; on Windows each is a bitmap,
    // of which a process has few).
    void ImagesUsed(AppTileText& texts);
    // The bytes of the images held, as last counted.
    size_t ImageBytes() const { return imageBytes; }
    // The bytes the images of the entries drawn last may take, in the program and on the display
    // together: with the cards, marks and icons of a screen, about 32 MB whatever the tiles' size
    // and the window's scale.
    static constexpr size_t kImageBytes = size_t{28} << 20;

private:
    void DropImagesDrawnLongestAgo();

    struct Key {
        const AppEntry* entry;
        int tileSize, cardWidth, scale;
        bool operator==(const Key& o) const {
            return entry == o.entry && tileSize == o.tileSize && cardWidth == o.cardWidth && scale == o.scale;
        }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            size_t h = std::hash<const AppEntry*>()(k.entry);
            for (int v : {k.tileSize, k.cardWidth, k.scale}) h = h * 1000003u ^ std::hash<int>()(v);
            return h;
        }
    };
    std::unordered_map<Key, AppTileText, KeyHash> texts;
    uint64_t useClock = 0;
    size_t used = 0;        // entries with AppTileText::used set
    size_t imageBytes = 0;  // the sum of their AppTileText::bytes
};

struct AppTileLook {
    bool hovered = false;
    bool focused = false;
    bool missing = false;
    TileDropIndicator drop = TileDropIndicator::None;
};
// The card under a tile's contents: its outline and fill follow the hover and the focus.
enum class AppTileCardLook { Normal = 0, Hovered = 1, Focused = 2 };
AppTileCardLook CardLookOf(const AppTileLook& look);
// Paints a whole cell at (0, 0): the page's background, the card's shadow, fill and outline.
void DrawAppTileCard(wxGCDC& dc, const wxSize& cell, AppTileCardLook look, const DipFn& dip);
// The cells with their cards, drawn once per cell size, look and window scale, then copied for every
// tile: the rounded, anti-aliased shapes cost more than all the rest of a tile.
class AppTileCardImages {
public:
    const HeldBitmap& Image(const wxSize& cell, AppTileCardLook look, const DipFn& dip, const WindowScale& scale);
    // The missing-target mark on a transparent square, drawn once per tile size and window scale;
    // it goes at MissingMarkOrigin.
    const HeldBitmap& MissingMark(int tileSize, const DipFn& dip, const WindowScale& scale);
    void Clear() {
        images.clear();
        missingMarks.clear();
    }
    size_t Count() const { return images.size(); }

private:
    // Drops the images made at another scale.
    void DropImagesOfOtherScale(const WindowScale& scale);

    std::map<std::tuple<int, int, int>, HeldBitmap> images;
    std::map<int, HeldBitmap> missingMarks;  // by tile size
    WindowScale imagesScale;
};
// Where the square of MissingMark goes for a mark.
wxPoint MissingMarkOrigin(const TileMissingMark& mark);

// The pictures a tile of cell's size is made of, in drawing order and placed in the cell (its
// top-left corner at (0, 0)): card (AppTileCardImages::Image's; left out when not valid), icon,
// name and, when look.missing, missingMark (AppTileCardImages::MissingMark's). texts measured for
// this cell's card; scale is the window's, at which the name is drawn once and the icon was made
// (AtWindowScale).
std::vector<ComposedPicture::Layer> AppTileLayers(const HeldBitmap& card, const wxSize& cell, int tileSize,
                                                  const HeldBitmap& icon, const AppTileFonts& fonts, AppTileText& texts,
                                                  const AppTileLook& look, const HeldBitmap& missingMark,
                                                  const DipFn& dip, const WindowScale& scale);
// What a tile draws over its pictures at every paint: the hotkey badge and the drop bar.
void DrawAppTileOverlay(wxGCDC& dc, PaintText& text, const wxRect& cell, int tileSize, const AppTileFonts& fonts,
                        const AppTileText& texts, TileDropIndicator drop, const DipFn& dip);
// The tile's picture in the normal look (AppTileText::pictures), emptied when it was made at
// another scale.
ComposedPicture& AppTileNormalPicture(AppTileText& texts, bool missing, const WindowScale& scale);
// Paints one tile's contents (icon, texts, marks) over its card, layer by layer: AppTileLayers
// without the card, then DrawAppTileOverlay. plain is the DC under dc, which copies the pictures.
void DrawAppTile(wxDC& plain, wxGCDC& dc, PaintText& text, const wxRect& cell, int tileSize, const HeldBitmap& icon,
                 const AppTileFonts& fonts, AppTileText& texts, const AppTileLook& look, const HeldBitmap& missingMark,
                 const DipFn& dip, const WindowScale& scale);
