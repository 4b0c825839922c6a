/*
 * Paints tiles by copying composed pictures, and composes one only when there is none to copy.
 * SetTileSize comes first, as the fonts depend on it; the page then gets an entry's measured texts
 * from Texts and hands them to Draw. PictureOf picks the picture, shared through the texts for the
 * normal look and the tile's own for others, and Layers lists its parts. Prepare fills the shared
 * picture ahead of time, so that a later Draw only has to copy.
 */
#include "ui/main/tile_pictures.h"

#include "core/wx_text.h"
#include "ui/main/tile_metrics.h"

void TilePictures::SetTileSize(const wxFont& base, int size) {
    tileSize = size;
    fonts = MakeAppTileFonts(base, tileSize);
    cardImages.Clear();
}

AppTileText& TilePictures::Texts(wxDC& dc, const AppEntry& entry, const wxSize& cell, const DipFn& dip) {
    // The texts are measured against the card inside the cell, not the whole cell.
    return texts.Texts(dc, entry, tileSize, TileCardRect(cell, dip), fonts, dip);
}

const HeldBitmap& TilePictures::Icon(const AppEntry& entry, const DipFn& dip, const WindowScale& scale) {
    return icons.HeldIcon(U(entry.target), ScreenPixels(TileIconSize(tileSize, dip), scale), scale);
}

ComposedPicture& TilePictures::PictureOf(TileState& tile, AppTileText& measured, const AppTileLook& look, int width,
                                         const WindowScale& scale) {
    const AppTileCardLook card = CardLookOf(look);
    if (card == AppTileCardLook::Normal) {
        tile.lookPicture.Clear();  // the tile went back to normal
        return AppTileNormalPicture(measured, look.missing, scale);
    }
    const LookKey key{width, card, look.missing};
    // Clearing makes the copy in Draw fail, which leads to composing anew. The key is stored at
    // once, so the next paint in the same look, width and scale keeps the picture.
    if (key != tile.lookKey || scale != tile.lookScale) {
        tile.lookPicture.Clear();
        tile.lookKey = key;
        tile.lookScale = scale;
    }
    return tile.lookPicture;
}

std::vector<ComposedPicture::Layer> TilePictures::Layers(const HeldBitmap& icon, AppTileText& measured,
                                                         const AppTileLook& look, const wxSize& cell, const DipFn& dip,
                                                         const WindowScale& scale) {
    // Without a mark an empty bitmap stands in; the const reference keeps it alive until the
    // function returns.
    const HeldBitmap& mark = look.missing ? cardImages.MissingMark(tileSize, dip, scale) : HeldBitmap();
    return AppTileLayers(cardImages.Image(cell, CardLookOf(look), dip, scale), cell, tileSize, icon, fonts, measured,
                         look, mark, dip, scale);
}

void TilePictures::Draw(wxDC& dc, TileState& tile, const AppEntry& entry, AppTileText& measured,
                        const AppTileLook& look, const wxRect& cell, const DipFn& dip, const WindowScale& scale) {
    ComposedPicture& picture = PictureOf(tile, measured, look, cell.width, scale);
    if (!picture.Draw(dc, cell.GetPosition())) {
        // Fetched only when something must be composed, then kept in the tile; an icon that is not
        // OK is asked for again at the next composing.
        if (!tile.icon.IsOk()) tile.icon = Icon(entry, dip, scale);
        const std::vector<ComposedPicture::Layer> layers =
            Layers(tile.icon, measured, look, cell.GetSize(), dip, scale);
        picture.Compose(dc, cell.GetSize(), scale, layers);
        if (!picture.Draw(dc, cell.GetPosition())) {
            // Drawn in list order, so later layers cover earlier ones, each offset from the cell's
            // corner.
            for (const ComposedPicture::Layer& layer : layers) {
                layer.bitmap.Draw(dc, cell.GetPosition() + layer.at, layer.transparent);
            }
        }
    }
    texts.ImagesUsed(measured);  // counted as made
}

void TilePictures::Prepare(wxDC& dc, const AppEntry& entry, bool missing, const wxSize& cell, const DipFn& dip,
                           const WindowScale& scale) {
    // There is no TileState here, so the icon comes straight from the cache, even if the picture
    // turns out to exist.
    const HeldBitmap& icon = Icon(entry, dip, scale);
    AppTileText& measured = Texts(dc, entry, cell, dip);
    AppTileLook look;
    look.missing = missing;
    ComposedPicture& picture = AppTileNormalPicture(measured, look.missing, scale);
    // The missing flag and the scale select the picture just as in Draw, so both must match the
    // later paint for it to be found.
    if (!picture.IsOk()) picture.Compose(dc, cell, scale, Layers(icon, measured, look, cell, dip, scale));
    texts.ImagesUsed(measured);
}
