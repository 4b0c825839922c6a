/*
 * Copies a window's client area into an image and compares its pixels with expected colours.
 * CaptureClient lets a visible window paint first and then takes the same copy as
 * CaptureClientAsDrawn. The probes build on each other: PixelAt reads a colour, ColourNear
 * compares it, and both CountPixelsNear and PixelIs rest on these two, so a point outside the
 * image is a mismatch rather than a bad read.
 */
#include "window_capture.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/window.h>

#include <cstdlib>

#include "gui_test.h"

namespace guitest {

wxImage CaptureClient(wxWindow* window) {
    // Read back only what the window has drawn (a hidden one never paints).
    if (window->IsShownOnScreen()) PumpPainted(*window);
    return CaptureClientAsDrawn(window);
}

wxImage CaptureClientAsDrawn(wxWindow* window) {
    const wxSize size = window->GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
        // The inner scope ends both device contexts before the conversion: the bitmap must no
        // longer be selected into the memory DC when its pixels are read.
        wxMemoryDC memory(bitmap);
        wxClientDC client(window);
        memory.Blit(0, 0, size.x, size.y, &client, 0, 0);
    }
    return bitmap.ConvertToImage();
}

wxColour PixelAt(const wxImage& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight()) return wxColour();
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

bool ColourNear(const wxColour& actual, const wxColour& expected, int tolerance) {
    if (!actual.IsOk() || !expected.IsOk()) return false;
    // The channels are promoted to int, so the differences can be negative before abs. With
    // tolerance 3, a red of 250 matches 253 but not 254.
    return std::abs(actual.Red() - expected.Red()) <= tolerance &&
           std::abs(actual.Green() - expected.Green()) <= tolerance &&
           std::abs(actual.Blue() - expected.Blue()) <= tolerance;
}

std::string ColourText(const wxColour& colour) {
    if (!colour.IsOk()) return "outside the image";
    return std::to_string(colour.Red()) + "," + std::to_string(colour.Green()) + "," + std::to_string(colour.Blue());
}

int CountPixelsNear(const wxImage& image, const wxRect& area, const wxColour& colour, int tolerance) {
    int n = 0;
    for (int y = area.y; y < area.y + area.height; ++y) {
        // Each match adds 1. The area may reach past the image, as points out there come back as
        // invalid colours and add 0.
        for (int x = area.x; x < area.x + area.width; ++x) n += ColourNear(PixelAt(image, x, y), colour, tolerance);
    }
    return n;
}

::testing::AssertionResult PixelIs(const char* refExpr, const char* colourExpr, const PixelRef& ref,
                                   const wxColour& colour) {
    const wxColour actual = PixelAt(ref.image, ref.x, ref.y);
    if (ColourNear(actual, colour)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << ref.x << ", " << ref.y << ") is " << ColourText(actual)
                                         << ", expected " << colourExpr << " = " << ColourText(colour);
}

}  // namespace guitest
