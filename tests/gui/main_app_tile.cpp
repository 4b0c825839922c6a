// How one tile paints on a display scaled above 100 %: drawn into a bitmap the way a page's paint
// DC has it on such a display, with the card, the name and the icon each where the layout puts
// them and nothing of them in the gap between the tiles.
#include <gtest/gtest.h>

#include <wx/dc.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fake_platform/fake_held_picture.h"
#include "ui/kit/dip.h"
#include "ui/kit/owner_drawn.h"
#include "ui/kit/theme.h"
#include "ui/kit/window_bitmap.h"
#include "ui/main/app_tile.h"
#include "ui/main/tile_metrics.h"
#include "window_capture.h"

namespace {

struct Display {
    const char* name;
    int dpi;            // what FromDIP scales by
    WindowScale scale;  // what the window and its DCs say
};

#ifdef wxHAS_DPI_INDEPENDENT_PIXELS
// GTK scales all a window draws: its pixels stay DIP, each covering GDK_SCALE screen pixels.
const Display kDisplays[] = {{"100 %", 96, {1, 1}}, {"GDK_SCALE=2", 96, {2, 2}}, {"GDK_SCALE=3", 96, {3, 3}}};
#else
// Windows: a window draws in screen pixels, FromDIP scales, and its DCs give the DPI's scale.
const Display kDisplays[] = {
    {"100 %", 96, {1, 1}}, {"125 %", 120, {1, 1.25}}, {"150 %", 144, {1, 1.5}}, {"200 %", 192, {1, 2}}};
#endif

const wxColour kIconColour(200, 40, 160);

// How many pixels of the area (in window pixels) are text: dark, as no fill of a tile is.
int TextPixels(const wxImage& shot, const wxRect& area, double pixels) {
    int n = 0;
    for (int y = static_cast<int>(area.y * pixels); y < (area.y + area.height) * pixels; ++y) {
        for (int x = static_cast<int>(area.x * pixels); x < (area.x + area.width) * pixels; ++x) {
            const wxColour c = guitest::PixelAt(shot, x, y);
            n += c.IsOk() && c.Red() + c.Green() + c.Blue() < 3 * 128;
        }
    }
    return n;
}

TEST(MainAppTile, ATileOnAScaledDisplayKeepsItsNameAndIconInsideItsCard) {
    for (const Display& display : kDisplays) {
        SCOPED_TRACE(display.name);
        const WindowScale scale = display.scale;
        const DipFn dip = [&display](int d) { return ScaleDip(d, display.dpi); };
        const int tileSize = 64;
        // One tile with the page's gap around it, as its neighbours leave it.
        const int gap = dip(4);
        const wxRect cell(gap, gap, dip(tileSize), dip(tileSize));
        const wxSize area(cell.width + 2 * gap, cell.height + 2 * gap);
        wxBitmap target(wxSize(ScreenPixels(area.x, scale), ScreenPixels(area.y, scale)), 24);
        target.SetScaleFactor(scale.dpi);

        AppEntry entry;
        entry.name = "A very long application name indeed";
        AppTileFonts fonts = MakeAppTileFonts(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT), tileSize);
        AppTileText texts;
        AppTileCardImages cards;
        const int iconSide = TileIconSize(tileSize, dip);
        wxImage iconPixels(ScreenPixels(iconSide, scale), ScreenPixels(iconSide, scale));
        iconPixels.SetRGB(wxRect(wxPoint(0, 0), iconPixels.GetSize()), kIconColour.Red(), kIconColour.Green(),
                          kIconColour.Blue());
        const wxBitmap icon = AtWindowScale(wxBitmap(iconPixels), scale);
        {
            wxMemoryDC memory(target);
            // What a page's paint DC says on that display.
            ASSERT_EQ(memory.GetContentScaleFactor(), scale.dpi);
            memory.SetBackground(wxBrush(ThemeBackground));
            memory.Clear();
            memory.SetFont(fonts.name);
            MeasureAppTileText(memory, entry, tileSize, TileCardRect(cell.GetSize(), dip), fonts, dip, texts);
            cards.Image(cell.GetSize(), AppTileCardLook::Normal, dip, scale).Draw(memory, cell.GetPosition(), false);
            wxGCDC dc(memory);
            PaintText text(memory, dc);
            DrawAppTile(memory, dc, text, cell, tileSize, icon, fonts, texts, AppTileLook{}, HeldBitmap(), dip, scale);
        }
        const wxImage shot = target.ConvertToImage();
        ASSERT_EQ(shot.GetWidth(), ScreenPixels(area.x, scale));
        const auto at = [&](int x, int y) {
            return guitest::PixelRef{shot, ScreenPixels(x, scale), ScreenPixels(y, scale)};
        };

        wxRect card = TileCardRect(cell.GetSize(), dip);
        card.Offset(cell.GetPosition());
        const TileLayout layout = ComputeTileLayout(card, tileSize, iconSide, texts.nameSize, wxSize(), dip);
        const wxRect name(layout.name, texts.nameSize);
        const int nameMiddle = name.y + name.height / 2;
        ASSERT_TRUE(card.Contains(name)) << "name " << name.width << "x" << name.height;
        // The card's fill beside the name, and the gap on both sides of the card's edge.
        EXPECT_PRED_FORMAT2(guitest::PixelIs, at(card.x + dip(3), nameMiddle), ThemeSurface);
        EXPECT_PRED_FORMAT2(guitest::PixelIs, at(card.GetRight() - dip(3), nameMiddle), ThemeSurface);
        EXPECT_PRED_FORMAT2(guitest::PixelIs, at(card.GetRight() + dip(2), nameMiddle), ThemeBackground);
        EXPECT_PRED_FORMAT2(guitest::PixelIs, at(cell.GetRight() + gap / 2, nameMiddle), ThemeBackground);
        EXPECT_PRED_FORMAT2(guitest::PixelIs, at(card.GetRight() + dip(2), card.GetBottom() - dip(1)), ThemeBackground);
        // The name's text fills the width it was measured at, in the window's font on that display.
        EXPECT_GT(TextPixels(shot, wxRect(name.x, name.y, name.width / 4, name.height), scale.pixels), 0);
        EXPECT_GT(TextPixels(shot, wxRect(name.GetRight() - name.width / 4, name.y, name.width / 4, name.height),
                             scale.pixels),
                  0);
        EXPECT_EQ(TextPixels(shot, wxRect(card.GetRight() + 1, card.y, area.x - card.GetRight() - 1, card.height),
                             scale.pixels),
                  0);
        // The icon covers its place in the layout and no more.
        const wxRect iconRect(layout.icon, wxSize(iconSide, iconSide));
        EXPECT_PRED_FORMAT2(guitest::PixelIs, at(iconRect.x + 1, iconRect.y + 1), kIconColour);
        EXPECT_PRED_FORMAT2(guitest::PixelIs, at(iconRect.GetRight() - 1, iconRect.GetBottom() - 1), kIconColour);
        EXPECT_PRED_FORMAT2(guitest::PixelIs, at(iconRect.GetRight() + dip(2), iconRect.y + iconSide / 2),
                            ThemeSurface);
        EXPECT_PRED_FORMAT2(guitest::PixelIs, at(iconRect.x + iconSide / 2, iconRect.GetBottom() + dip(2)),
                            ThemeSurface);
    }
}

TEST(MainAppTile, ATileCacheKeepsTheImagesOfSomeScreensOfTilesDrawnLast) {
    // Thousands of tiles drawn one after another (a long page scrolled through): the images of
    // those drawn longest ago go, those of the last screens stay.
    const int count = 3000;
    std::vector<AppEntry> entries(count);
    AppTileTextCache cache;
    AppTileFonts fonts = MakeAppTileFonts(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT), 64);
    const DipFn dip = [](int d) { return d; };
    wxBitmap target(8, 8, 24);
    wxMemoryDC dc(target);
    const wxBitmap image(4, 4, 24);
    std::vector<AppTileText*> texts;
    for (int i = 0; i < count; ++i) {
        entries[static_cast<size_t>(i)].name = "App " + std::to_string(i);
        AppTileText& text = cache.Texts(dc, entries[static_cast<size_t>(i)], 64, wxRect(0, 0, 58, 58), fonts, dip);
        text.nameImages[0] = image;
        cache.ImagesUsed(text);
        texts.push_back(&text);
    }
    EXPECT_LE(cache.ImageCount(), 2048u);
    EXPECT_GE(cache.ImageCount(), 1024u);
    EXPECT_FALSE(texts.front()->nameImages[0].IsOk());
    for (int i = count - 1024; i < count; ++i) EXPECT_TRUE(texts[static_cast<size_t>(i)]->nameImages[0].IsOk()) << i;
    EXPECT_EQ(cache.Count(), static_cast<size_t>(count)) << "the measured texts stay";
}

TEST(MainAppTile, ATileCacheHoldsNoMoreBytesOfImagesThanItsBoundAtAnySizeAndScale) {
    // Thousands of tiles composed one after another where the display holds pictures (a long page
    // scrolled through): the pictures on the display and the bitmaps in the program, counted in
    // bytes, stay within the bound at the smallest and the largest tiles on every display; the
    // images of the tiles drawn last stay.
    struct Case {
        int tileSize;
        Display display;
    };
    const Case cases[] = {{64, kDisplays[0]}, {180, kDisplays[0]}, {180, std::end(kDisplays)[-1]}};
    auto& held = fake_platform::HeldPictures();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tileSize) + " px at " + c.display.name);
        held.Reset();
        held.holds = true;
        const int count = 2500;
        std::vector<AppEntry> entries(count);
        const WindowScale& scale = c.display.scale;
        const DipFn dip = [&c](int d) { return d * c.display.dpi / 96; };
        AppTileTextCache cache;
        AppTileCardImages cards;
        AppTileFonts fonts = MakeAppTileFonts(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT), c.tileSize);
        const wxSize cell(dip(c.tileSize), dip(c.tileSize));
        const int iconSide = ScreenPixels(TileIconSize(c.tileSize, dip), scale);
        const HeldBitmap icon(AtWindowScale(wxBitmap(wxSize(iconSide, iconSide), 24), scale));
        const HeldBitmap& card = cards.Image(cell, AppTileCardLook::Normal, dip, scale);
        wxBitmap target(8, 8, 24);
        wxMemoryDC dc(target);
        std::vector<AppTileText*> texts;
        const auto bytesOf = [](const wxBitmap& bitmap) {
            return bitmap.IsOk() ? static_cast<size_t>(bitmap.GetWidth()) * static_cast<size_t>(bitmap.GetHeight()) * 4
                                 : 0;
        };
        size_t most = 0;
        for (int i = 0; i < count; ++i) {
            AppEntry& entry = entries[static_cast<size_t>(i)];
            entry.name = "App " + std::to_string(i);
            AppTileText& text = cache.Texts(dc, entry, c.tileSize, TileCardRect(cell, dip), fonts, dip);
            const std::vector<ComposedPicture::Layer> layers =
                AppTileLayers(card, cell, c.tileSize, icon, fonts, text, AppTileLook{}, HeldBitmap(), dip, scale);
            AppTileNormalPicture(text, false, scale).Compose(dc, cell, scale, layers);
            cache.ImagesUsed(text);
            texts.push_back(&text);
            size_t bytes = bytesOf(card.Bitmap()) + bytesOf(icon.Bitmap());
            for (const auto& [picture, size] : held.live) bytes += static_cast<size_t>(size.x) * size.y * 4;
            for (const AppTileText* t : texts) bytes += bytesOf(t->nameImages[0].Bitmap());
            most = std::max(most, bytes);
        }
        EXPECT_LE(most, size_t{32} << 20);
        EXPECT_FALSE(texts.front()->pictures[0].IsOk());
        for (int i = count - 20; i < count; ++i) EXPECT_TRUE(texts[static_cast<size_t>(i)]->pictures[0].IsOk()) << i;
        EXPECT_EQ(cache.Count(), static_cast<size_t>(count)) << "the measured texts stay";
    }
    held.Reset();
}

}  // namespace
