// The pictures a page of tiles copies its tiles from, apart from the page's layout and input:
// each tile's icon and, while it looks other than normal (hovered or focused), its own picture in
// that look; the cards and the missing mark of the page's tile size. The normal look's pictures
// are the texts' (AppTileText::pictures), shared with every page that shows the same entries.
#pragma once

#include <vector>

#include <wx/font.h>
#include <wx/gdicmn.h>

#include "store/app_entry.h"
#include "ui/kit/dip.h"
#include "ui/kit/held_bitmap.h"
#include "ui/kit/window_bitmap.h"
#include "ui/main/app_tile.h"
#include "ui/main/icon_cache.h"

class wxDC;

class TilePictures {
public:
    // What a tile's own picture was made for: the card's look, the missing mark and the cell's
    // width (-1 before the first).
    struct LookKey {
        int width = -1;
        AppTileCardLook card = AppTileCardLook::Normal;
        bool missing = false;
        bool operator==(const LookKey&) const = default;
    };
    // What one tile of the page keeps of its own.
    struct TileState {
        HeldBitmap icon;  // from the cache when first composed
        // The tile as one picture while it looks other than normal (hovered or focused).
        ComposedPicture lookPicture;
        LookKey lookKey;
        WindowScale lookScale;
    };

    // Both caches outlive the pictures.
    TilePictures(IconCache& icons, AppTileTextCache& texts) : icons(icons), texts(texts) {}

    // The fonts of tiles of tileSize, made from base; the cards and marks of the old size go.
    void SetTileSize(const wxFont& base, int tileSize);
    const AppTileFonts& Fonts() const { return fonts; }
    // The entry's texts measured for a tile in a cell of that size.
    AppTileText& Texts(wxDC& dc, const AppEntry& entry, const wxSize& cell, const DipFn& dip);
    // Copies the tile's picture in look into cell (in dc's coordinates), composed at its first paint
    // in that look; where the display can compose none, its layers one by one.
    void Draw(wxDC& dc, TileState& tile, const AppEntry& entry, AppTileText& measured, const AppTileLook& look,
              const wxRect& cell, const DipFn& dip, const WindowScale& scale);
    // Composes the entry's picture in the normal look for a cell of that size as its first paint
    // would, unless it has one, drawing nothing.
    void Prepare(wxDC& dc, const AppEntry& entry, bool missing, const wxSize& cell, const DipFn& dip,
                 const WindowScale& scale);

private:
    // The picture the tile shows in look in a cell of width pixels (empty until composed).
    ComposedPicture& PictureOf(TileState& tile, AppTileText& measured, const AppTileLook& look, int width,
                               const WindowScale& scale);
    // The pictures the tile is composed of in that look and cell, with icon as its icon.
    std::vector<ComposedPicture::Layer> Layers(const HeldBitmap& icon, AppTileText& measured, const AppTileLook& look,
                                               const wxSize& cell, const DipFn& dip, const WindowScale& scale);
    const HeldBitmap& Icon(const AppEntry& entry, const DipFn& dip, const WindowScale& scale);

    IconCache& icons;
    AppTileTextCache& texts;
    AppTileFonts fonts;
    AppTileCardImages cardImages;
    int tileSize = 64;
};
