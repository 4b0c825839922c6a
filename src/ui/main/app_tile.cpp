/*
 * Measures the texts of app tiles and draws the tiles from images that are made once and then
 * copied. MeasureAppTileText must have filled an AppTileText before AppTileLayers lays the tile
 * out; the layers (card, icon, name, missing mark) are then composed or copied in order, and
 * DrawAppTileOverlay adds the badge and drop bar last. AppTileTextCache owns the texts with their
 * images and limits the images' memory through ImagesUsed, while AppTileCardImages holds the cards
 * and marks shared by tiles. Images belong to one window scale and are dropped when a call brings
 * another.
 */
#include "ui/main/app_tile.h"

#include <wx/control.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>

#include "core/hotkey.h"
#include "ui/kit/ellipsis.h"
#include "ui/kit/owner_drawn.h"
#include "ui/kit/theme.h"

namespace {

const wxColour kMissingMark(194, 65, 12);

}  // namespace

// The badge font is one point below the base but not under 8: a base of 12 gives 11, while bases
// of 9 and 8 both give 8. The ellipsis widths start at -1 and belong to these very fonts, so a
// changed font needs a new AppTileFonts.
AppTileFonts MakeAppTileFonts(const wxFont& base, int tileSize) {
    AppTileFonts fonts{base, base};
    fonts.name.SetPointSize(base.GetPointSize() + TileNameFontDelta(tileSize));
    fonts.name.MakeBold();
    fonts.badge.SetPointSize(std::max(base.GetPointSize() - 1, 8));
    return fonts;
}

void MeasureAppTileText(wxDC& dc, const AppEntry& entry, int tileSize, const wxRect& card, AppTileFonts& fonts,
                        const DipFn& dip, AppTileText& texts) {
    // The card width is the only thing compared. A changed entry, tile size or scale at the same
    // width goes unnoticed here; AppTileTextCache covers the last two with its key.
    if (texts.cardWidth == card.width) return;
    texts.cardWidth = card.width;
    // These images show the text about to be replaced, so they go with it.
    texts.nameImages[0] = texts.nameImages[1] = HeldBitmap();
    texts.pictures[0].Clear();
    texts.pictures[1].Clear();
    dc.SetFont(fonts.name);
    if (fonts.nameEllipsisWidth < 0) fonts.nameEllipsisWidth = dc.GetTextExtent(kEllipsis).x;
    texts.name =
        EllipsizeTextEnd(dc, TileNameText(entry), TileNameMaxWidth(card, dip), fonts.nameEllipsisWidth, texts.nameSize);
    // Cleared before the early return, because DrawAppTileOverlay takes a zero badgeSize to mean
    // that there is no badge.
    texts.badge.clear();
    texts.badgeTextSize = texts.badgeSize = wxSize();
    if (!TileShowsBadge(tileSize, entry.hotkey)) return;
    dc.SetFont(fonts.badge);
    if (fonts.badgeEllipsisWidth < 0) fonts.badgeEllipsisWidth = dc.GetTextExtent(kEllipsis).x;
    texts.badge = HotkeyToText(entry.hotkey);
    texts.badgeTextSize = dc.GetTextExtent(texts.badge);
    const int pad = TileBadgePadding(dip);
    // The whole hotkey text is tried first and shortened only when text and padding together are
    // wider than the name may be. Shortening also updates badgeTextSize, from which the badge's
    // size is then derived.
    if (texts.badgeTextSize.x + pad > TileNameMaxWidth(card, dip)) {
        texts.badge = EllipsizeTextEnd(dc, texts.badge, TileBadgeTextMaxWidth(card, dip), fonts.badgeEllipsisWidth,
                                       texts.badgeTextSize);
    }
    texts.badgeSize = wxSize(texts.badgeTextSize.x + pad, texts.badgeTextSize.y + 2 * dip(4));
}

AppTileText& AppTileTextCache::Texts(wxDC& dc, const AppEntry& entry, int tileSize, const wxRect& card,
                                     AppTileFonts& fonts, const DipFn& dip) {
    // dip(100) stands for the scale in the key, for example 150 at 150 %. A new key gets an empty
    // AppTileText with cardWidth -1, which makes the measuring below run; later calls return at
    // once. The key holds the entry's address, not its content, so the cache must be cleared
    // before entries are changed or moved. The returned reference survives further insertions but
    // not Clear.
    AppTileText& texts = this->texts[Key{&entry, tileSize, card.width, dip(100)}];
    MeasureAppTileText(dc, entry, tileSize, card, fonts, dip, texts);
    return texts;
}

namespace {

// Entries that keep their images however a page is scrolled: some screens of tiles.
constexpr size_t kImagesKept = 1024;

size_t ImageBytesOf(const AppTileText& text) {
    return text.nameImages[0].Bytes() + text.nameImages[1].Bytes() + text.pictures[0].Bytes() +
           text.pictures[1].Bytes();
}

// Resets the text's own marks but not the cache's totals, so a caller has to correct used and
// imageBytes itself. The measured texts stay.
void DropImages(AppTileText& text) {
    text.nameImages[0] = text.nameImages[1] = wxBitmap();
    text.pictures[0].Clear();
    text.pictures[1].Clear();
    text.used = 0;
    text.bytes = 0;
}

}  // namespace

void AppTileTextCache::DropImagesExcept(const std::unordered_set<const AppEntry*>& kept) {
    for (auto& [key, text] : texts) {
        if (kept.count(key.entry) != 0) continue;
        // The totals are corrected first, since DropImages sets used and bytes to 0. One entry may
        // appear under several keys, and all of them are treated alike.
        if (text.used != 0) --used;
        imageBytes -= text.bytes;
        DropImages(text);
    }
}

// The text must be one of this cache's, because its old byte count is taken out of the shared
// total. The clock is raised before it is stored, so a drawn text never gets 0, the value for
// "never drawn".
void AppTileTextCache::ImagesUsed(AppTileText& text) {
    if (text.used == 0) ++used;
    text.used = ++useClock;
    const size_t bytes = ImageBytesOf(text);
    // Replaces the old count rather than adding to it: with a total of 1000, a text that grew from
    // 200 to 500 bytes gives 1300.
    imageBytes = imageBytes - text.bytes + bytes;
    text.bytes = bytes;
    // The drop starts at the 2049th entry and leaves at most 1024, so it does not run again for
    // each new tile.
    if (used > 2 * kImagesKept || imageBytes > kImageBytes) DropImagesDrawnLongestAgo();
}

void AppTileTextCache::DropImagesDrawnLongestAgo() {
    std::vector<AppTileText*> drawn;
    drawn.reserve(used);
    for (auto& item : texts) {
        if (item.second.used != 0) drawn.push_back(&item.second);
    }
    std::sort(drawn.begin(), drawn.end(), [](const AppTileText* a, const AppTileText* b) { return a->used > b->used; });
    // The entries drawn last keep theirs, within a quarter less than the bound, so that many more
    // tiles are drawn before the next drop; the one drawn last always.
    size_t kept = 0, keptBytes = 0;
    for (AppTileText* text : drawn) {
        // With a bound of 28 MB, entries are kept up to 21 MB.
        if (kept == 0 || (kept < kImagesKept && keptBytes + text->bytes <= kImageBytes / 4 * 3)) {
            ++kept;
            keptBytes += text->bytes;
        } else {
            // Stopping at the first entry that does not fit keeps the survivors at the front of
            // the list, which the loop below relies on: everything from index kept onwards is
            // dropped, even an older entry small enough to fit.
            break;
        }
    }
    for (size_t i = kept; i < drawn.size(); ++i) DropImages(*drawn[i]);
    used = kept;
    imageBytes = keptBytes;
}

// Counts by name images alone, so a tile too small to show its name is not counted even if it
// holds a picture; the result can differ from used.
size_t AppTileTextCache::ImageCount() const {
    return static_cast<size_t>(std::count_if(texts.begin(), texts.end(), [](const auto& item) {
        return item.second.nameImages[0].IsOk() || item.second.nameImages[1].IsOk();
    }));
}

// Focus wins over hover when a tile has both.
AppTileCardLook CardLookOf(const AppTileLook& look) {
    if (look.focused) return AppTileCardLook::Focused;
    return look.hovered ? AppTileCardLook::Hovered : AppTileCardLook::Normal;
}

void DrawAppTileCard(wxGCDC& dc, const wxSize& cell, AppTileCardLook look, const DipFn& dip) {
    dc.SetBackground(wxBrush(ThemeBackground));
    dc.Clear();
    const wxRect card = TileCardRect(cell, dip);
    const int radius = dip(6);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ThemeShadow));
    // The shadow is the card's own shape moved down, so it has to be drawn first; the card then
    // covers all but its lower edge.
    dc.DrawRoundedRectangle(card.x, card.y + dip(2), card.width, card.height, radius);

    if (look == AppTileCardLook::Focused) {
        dc.SetPen(wxPen(ThemeAccent, dip(2), wxPENSTYLE_SOLID));
    } else {
        dc.SetPen(wxPen(look == AppTileCardLook::Hovered ? ThemeAccent : ThemeBorder, 1, wxPENSTYLE_SOLID));
    }
    // NameImage paints names on the same two fills. Both choices must agree, or a name would show
    // as a box on its card.
    dc.SetBrush(wxBrush(look == AppTileCardLook::Normal ? ThemeSurface : ThemeSurfaceAlt));
    dc.DrawRoundedRectangle(card, radius);
}

// Clear empties the cards and the marks together, so references handed out earlier by Image or
// MissingMark end here.
void AppTileCardImages::DropImagesOfOtherScale(const WindowScale& scale) {
    if (scale == imagesScale) return;
    Clear();
    imagesScale = scale;
}

const HeldBitmap& AppTileCardImages::Image(const wxSize& cell, AppTileCardLook look, const DipFn& dip,
                                           const WindowScale& scale) {
    DropImagesOfOtherScale(scale);
    HeldBitmap& image = images[{cell.x, cell.y, static_cast<int>(look)}];
    if (!image.IsOk()) {
        wxBitmap card = MakeWindowBitmap(cell, scale);
        {
            // The inner block ends both DCs before the bitmap is stored, so that the drawing is
            // finished and the bitmap is no longer selected into a DC.
            wxMemoryDC memory(card);
            wxGCDC dc(memory);
            DrawAppTileCard(dc, cell, look, dip);
        }
        image = card;
    }
    return image;
}

namespace {

// The mark's square reaches this far beyond its circle, for the circle's smoothed edge.
constexpr int kMarkMargin = 2;

}  // namespace

// A centre of (50, 10) with radius 8 gives (40, 0). MissingMark and AppTileLayers both use this,
// which keeps the drawn square and its place in step.
wxPoint MissingMarkOrigin(const TileMissingMark& mark) {
    return wxPoint(mark.centre.x - mark.radius - kMarkMargin, mark.centre.y - mark.radius - kMarkMargin);
}

const HeldBitmap& AppTileCardImages::MissingMark(int tileSize, const DipFn& dip, const WindowScale& scale) {
    DropImagesOfOtherScale(scale);
    HeldBitmap& image = missingMarks[tileSize];
    if (image.IsOk()) return image;
    // The mark of a card at the origin, drawn shifted by whole pixels onto the square.
    const TileMissingMark mark = ComputeTileMissingMark(wxRect(0, 0, dip(tileSize), dip(tileSize)), tileSize, dip);
    const wxPoint origin = MissingMarkOrigin(mark);
    const int side = 2 * (mark.radius + kMarkMargin) + 1;
    // Drawn onto an image with alpha, which every toolkit's graphics context keeps transparent.
    const int pixels = static_cast<int>(std::ceil(side * scale.pixels));
    wxImage square(pixels, pixels);
    square.Clear(0);
    square.InitAlpha();
    std::fill_n(square.GetAlpha(), static_cast<size_t>(pixels) * static_cast<size_t>(pixels), 0);
    {
        // The DC takes ownership of the context, and the image receives the drawing at the latest
        // when the context is destroyed; the block must therefore close before the bitmap is made
        // from square.
        wxGraphicsContext* gc = wxGraphicsContext::Create(square);
        gc->Scale(scale.pixels, scale.pixels);
        wxGCDC dc(gc);
        const int cx = mark.centre.x - origin.x, cy = mark.centre.y - origin.y, r = mark.radius;
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(kMissingMark));
        dc.DrawCircle(cx, cy, r);
        dc.SetPen(wxPen(*wxWHITE, dip(2), wxPENSTYLE_SOLID));
        // An exclamation mark: with r = 8 the stroke runs from 4 above the centre to 1 below, and
        // the dot sits at 4 + dip(1) below.
        dc.DrawLine(cx, cy - r / 2, cx, cy + r / 6);
        dc.DrawPoint(cx, cy + r / 2 + dip(1));
    }
    // Copied at its window size, as the icons are (AtWindowScale).
    image = HeldBitmap(wxBitmap(square, 32, scale.pixels));
    return image;
}

namespace {

// The name images and the pictures go when the window's scale changed.
void DropTextImagesOfOtherScale(AppTileText& texts, const WindowScale& scale) {
    if (texts.nameScale == scale) return;
    texts.nameImages[0] = texts.nameImages[1] = HeldBitmap();
    texts.pictures[0].Clear();
    texts.pictures[1].Clear();
    texts.nameScale = scale;
}

// The tile's name as an image on the card's fill of that look, made at its first use.
const HeldBitmap& NameImage(AppTileText& texts, const AppTileFonts& fonts, AppTileCardLook look,
                            const WindowScale& scale) {
    DropTextImagesOfOtherScale(texts, scale);
    // Two images serve three looks, because hovered and focused cards share one fill.
    HeldBitmap& image = texts.nameImages[look == AppTileCardLook::Normal ? 0 : 1];
    if (image.IsOk()) return image;
    const wxBitmap name =
        MakeTextBitmap(texts.name, fonts.name, ThemeText,
                       look == AppTileCardLook::Normal ? ThemeSurface : ThemeSurfaceAlt, texts.nameSize, scale);
    image = name;
    return image;
}

}  // namespace

// The picture may come back empty, at first use or after a scale change; the caller then has to
// compose it.
ComposedPicture& AppTileNormalPicture(AppTileText& texts, bool missing, const WindowScale& scale) {
    DropTextImagesOfOtherScale(texts, scale);
    return texts.pictures[missing ? 1 : 0];
}

std::vector<ComposedPicture::Layer> AppTileLayers(const HeldBitmap& card, const wxSize& cell, int tileSize,
                                                  const HeldBitmap& icon, const AppTileFonts& fonts, AppTileText& texts,
                                                  const AppTileLook& look, const HeldBitmap& missingMark,
                                                  const DipFn& dip, const WindowScale& scale) {
    std::vector<ComposedPicture::Layer> layers;
    if (card.IsOk()) layers.push_back({card, wxPoint(0, 0), false});
    const wxRect cardRect = TileCardRect(cell, dip);
    // An icon is laid out by its real size in the window; without one, the usual icon size still
    // holds its place.
    const int iconSize = icon.IsOk() ? WindowSizeOf(icon.Bitmap()).x : TileIconSize(tileSize, dip);
    const TileLayout layout = ComputeTileLayout(cardRect, tileSize, iconSize, texts.nameSize, texts.badgeSize, dip);
    if (icon.IsOk()) layers.push_back({icon, layout.icon, true});
    if (TileShowsName(tileSize) && !texts.name.empty()) {
        // Copied as opaque, since the name image already carries the card's fill. NameImage may
        // create it here, which is why texts is not const.
        layers.push_back({NameImage(texts, fonts, CardLookOf(look), scale), layout.name, false});
    }
    if (look.missing && missingMark.IsOk()) {
        layers.push_back({missingMark, MissingMarkOrigin(ComputeTileMissingMark(cardRect, tileSize, dip)), true});
    }
    return layers;
}

void DrawAppTileOverlay(wxGCDC& dc, PaintText& text, const wxRect& cell, int tileSize, const AppTileFonts& fonts,
                        const AppTileText& texts, TileDropIndicator drop, const DipFn& dip) {
    wxRect card = TileCardRect(cell.GetSize(), dip);
    card.Offset(cell.GetPosition());
    if (TileShowsName(tileSize) && texts.badgeSize.x > 0) {
        const TileLayout layout =
            ComputeTileLayout(card, tileSize, TileIconSize(tileSize, dip), texts.nameSize, texts.badgeSize, dip);
        // The layout can yield an empty badge rectangle even for a measured badge; nothing is
        // drawn then.
        if (!layout.badge.IsEmpty()) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(ThemeAccentSoft));
            dc.DrawRoundedRectangle(layout.badge, layout.badge.height * 0.5);
            text.SetFont(fonts.badge);
            text.Draw(texts.badge, layout.badge.x + (layout.badge.width - texts.badgeTextSize.x) / 2,
                      layout.badge.y + (layout.badge.height - texts.badgeTextSize.y) / 2, ThemeAccentText);
        }
    }
    if (drop != TileDropIndicator::None) {
        const int x = TileDropBarX(card, drop, dip);
        dc.SetPen(wxPen(ThemeAccent, dip(3), wxPENSTYLE_SOLID));
        dc.DrawLine(x, card.y + dip(10), x, card.GetBottom() - dip(10));
    }
}

void DrawAppTile(wxDC& plain, wxGCDC& dc, PaintText& text, const wxRect& cell, int tileSize, const HeldBitmap& icon,
                 const AppTileFonts& fonts, AppTileText& texts, const AppTileLook& look, const HeldBitmap& missingMark,
                 const DipFn& dip, const WindowScale& scale) {
    // The empty bitmap leaves the card layer out, so the card must already be painted, and in the
    // look that CardLookOf gives, because the name image brings that fill with it. Layer positions
    // count from the cell's corner and are shifted to the cell here.
    for (const ComposedPicture::Layer& layer :
         AppTileLayers(HeldBitmap(), cell.GetSize(), tileSize, icon, fonts, texts, look, missingMark, dip, scale)) {
        layer.bitmap.Draw(plain, cell.GetPosition() + layer.at, layer.transparent);
    }
    DrawAppTileOverlay(dc, text, cell, tileSize, fonts, texts, look.drop, dip);
}
