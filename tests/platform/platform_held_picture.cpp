// Pictures held by the display: one drawn from the display's copy has the very pixels the
// toolkit's DrawBitmap of the bitmap gives, opaque or with every degree of transparency, and
// covers no more than the bitmap; a paint into memory holds none. Windows holds none at all.
#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include "gui_test.h"
#include "platform/held_picture.h"
#include "ui/kit/held_bitmap.h"
#include "ui/kit/window_bitmap.h"
#include "window_capture.h"

namespace {

uint64_t NativeContext(wxDC& dc) {
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    return gc ? reinterpret_cast<uint64_t>(gc->GetNativeContext()) : 0;
}

wxImage Pattern(bool alpha) {
    wxImage image(41, 31);  // odd sizes: no row or column to spare
    if (alpha) image.InitAlpha();
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            image.SetRGB(x, y, static_cast<unsigned char>(x * 6), static_cast<unsigned char>(y * 8),
                         static_cast<unsigned char>(255 - x * 3));
            if (alpha) image.SetAlpha(x, y, static_cast<unsigned char>((x * 31 + y * 7) % 256));
        }
    }
    return image;
}

// How many pixels of a size-sized area at a in one image differ from those at b in another.
int DifferingPixels(const wxImage& one, wxPoint a, const wxImage& other, wxPoint b, wxSize size) {
    int differing = 0;
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x)
            differing += guitest::PixelAt(one, a.x + x, a.y + y) != guitest::PixelAt(other, b.x + x, b.y + y);
    }
    return differing;
}

TEST(PlatformHeldPicture, ADrawnCopyHasThePixelsOfTheBitmapAndNoMore) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "held", wxDefaultPosition, wxSize(320, 200));
    auto* panel = new wxWindow(frame, wxID_ANY);
    frame->Show();
    ASSERT_TRUE(guitest::PumpUntil([&] { return panel->IsShownOnScreen() && panel->GetClientSize().x >= 200; }));
    guitest::PumpPainted(*panel);
    const wxColour background(30, 120, 200);
    struct Case {
        const char* name;
        wxBitmap bitmap;
        bool transparent;
    };
    const Case cases[] = {{"opaque", wxBitmap(Pattern(false), 24), false},
                          {"alpha", wxBitmap(Pattern(true), 32), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxSize size = c.bitmap.GetSize();
        {
            wxClientDC dc(panel);
            dc.SetBackground(wxBrush(background));
            dc.Clear();
            dc.DrawBitmap(c.bitmap, 10, 10, c.transparent);
            const uint64_t native = NativeContext(dc);
#ifdef __WXGTK__
            ASSERT_TRUE(platform::HoldsPictures(native));
            const platform::HeldPicture held = platform::HoldPicture(native, c.bitmap, c.transparent);
            ASSERT_NE(held, 0u);
            EXPECT_TRUE(platform::DrawHeldPicture(native, held, 110, 10));
            platform::ReleaseHeldPicture(held);
#else
            EXPECT_FALSE(platform::HoldsPictures(native));
            EXPECT_EQ(platform::HoldPicture(native, c.bitmap, c.transparent), 0u);
            continue;
#endif
        }
        const wxImage shot = guitest::CaptureClientAsDrawn(panel);
        EXPECT_EQ(DifferingPixels(shot, {10, 10}, shot, {110, 10}, size), 0);
        EXPECT_PIXEL(shot, 110 + size.x, 10 + size.y / 2, background);
        EXPECT_PIXEL(shot, 110 + size.x / 2, 10 + size.y, background);
    }
    frame->Destroy();

    wxBitmap memoryTarget(50, 50, 24);
    wxMemoryDC memory(memoryTarget);
    EXPECT_FALSE(platform::HoldsPictures(NativeContext(memory)));
    EXPECT_EQ(platform::HoldPicture(NativeContext(memory), cases[0].bitmap, false), 0u);
    EXPECT_FALSE(platform::DrawHeldPicture(0, 1, 0, 0));
}

TEST(PlatformHeldPicture, AComposedPictureHasThePixelsOfItsLayersDrawnInTurn) {
    // An opaque base with a transparent and an opaque picture over it, as a tile is made: one copy
    // of the composed picture (the display's where it keeps pictures) shows what drawing the
    // three in turn shows, and so does the one composed for a paint into memory.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "composed", wxDefaultPosition, wxSize(320, 200));
    auto* panel = new wxWindow(frame, wxID_ANY);
    frame->Show();
    ASSERT_TRUE(guitest::PumpUntil([&] { return panel->IsShownOnScreen() && panel->GetClientSize().x >= 200; }));
    guitest::PumpPainted(*panel);
    const WindowScale scale = ScaleOf(*panel);
    wxImage base(60, 50);
    base.SetRGB(wxRect(0, 0, 60, 50), 250, 240, 200);
    const std::vector<ComposedPicture::Layer> layers = {
        {HeldBitmap(wxBitmap(base, 24)), wxPoint(0, 0), false},
        {HeldBitmap(wxBitmap(Pattern(true), 32)), wxPoint(5, 4), true},
        {HeldBitmap(wxBitmap(Pattern(false), 24)), wxPoint(30, 30), false},
    };
    const wxSize size(60, 50);
    ComposedPicture picture;
    {
        wxClientDC dc(panel);
        dc.SetBackground(wxBrush(wxColour(30, 120, 200)));
        dc.Clear();
        for (const ComposedPicture::Layer& layer : layers) {
            dc.DrawBitmap(layer.bitmap.Bitmap(), wxPoint(10, 10) + layer.at, layer.transparent);
        }
        picture.Compose(dc, size, scale, layers);
        EXPECT_TRUE(picture.Draw(dc, wxPoint(110, 10)));
#ifdef __WXGTK__
        const platform::HeldLayer held = {layers[0].bitmap.HeldFor(NativeContext(dc), false), 0, 0};
        const platform::HeldPicture composed = platform::ComposeHeldPicture(NativeContext(dc), 60, 50, &held, 1);
        EXPECT_NE(composed, 0u) << "made by the display";
        platform::ReleaseHeldPicture(composed);
#endif
    }
    const wxImage shot = guitest::CaptureClientAsDrawn(panel);
    EXPECT_EQ(DifferingPixels(shot, {10, 10}, shot, {110, 10}, size), 0);
    frame->Destroy();

    wxBitmap inMemory(size.x, size.y, 24), layered(size.x, size.y, 24);
    {
        wxMemoryDC memory(inMemory);
#ifdef __WXGTK__
        EXPECT_FALSE(picture.Draw(memory, wxPoint(0, 0))) << "the display's copy is not for a paint into memory";
#endif
        ComposedPicture here;
        here.Compose(memory, size, scale, layers);
        EXPECT_TRUE(here.Draw(memory, wxPoint(0, 0)));
        wxMemoryDC plain(layered);
        for (const ComposedPicture::Layer& layer : layers)
            plain.DrawBitmap(layer.bitmap.Bitmap(), layer.at, layer.transparent);
    }
    EXPECT_EQ(DifferingPixels(inMemory.ConvertToImage(), {0, 0}, layered.ConvertToImage(), {0, 0}, size), 0);
}

}  // namespace
