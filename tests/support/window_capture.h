// Reading back what an owner-drawn window painted: its client area, copied into a memory bitmap
// after a synchronous repaint, and colour probes with a small tolerance for anti-aliasing.
#pragma once

#include <gtest/gtest.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include <string>

class wxWindow;

namespace guitest {

// Repaints the window now and returns a copy of its client area.
wxImage CaptureClient(wxWindow* window);
// A copy of the client area as it is drawn now, without repainting it first.
wxImage CaptureClientAsDrawn(wxWindow* window);

// An invalid colour outside the image.
wxColour PixelAt(const wxImage& image, int x, int y);
// True when every channel differs by at most tolerance.
bool ColourNear(const wxColour& actual, const wxColour& expected, int tolerance = 3);
std::string ColourText(const wxColour& colour);
// How many pixels of the area have that colour. Renderers differ by a pixel in where they put a
// 1-pixel outline, so outlines are looked for in a small band rather than at one pixel.
int CountPixelsNear(const wxImage& image, const wxRect& area, const wxColour& colour, int tolerance = 3);

struct PixelRef {
    wxImage image;  // shares the pixels
    int x, y;
};
::testing::AssertionResult PixelIs(const char* refExpr, const char* colourExpr, const PixelRef& ref,
                                   const wxColour& colour);

}  // namespace guitest

// EXPECT_PIXEL(image, x, y, colour): the pixel has that colour, within the tolerance.
#define EXPECT_PIXEL(image, x, y, colour) \
    EXPECT_PRED_FORMAT2(::guitest::PixelIs, (::guitest::PixelRef{(image), (x), (y)}), (colour))
