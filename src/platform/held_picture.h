// Pictures the display keeps itself (on X11: pixmaps on the X server), so that a window that copies
// the same pictures on every paint asks the display for a copy instead of sending their pixels.
// Where the display keeps none (Windows, Wayland, a paint into memory) the toolkit's own drawing of
// the bitmap stays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

class wxBitmap;

namespace platform {

// A picture the display holds; 0 for none.
using HeldPicture = uint64_t;

// Whether the target of a native context can hold pictures. nativeContext: the native context of
// a window DC's graphics context (wxGraphicsContext::GetNativeContext()) as a number.
bool HoldsPictures(uint64_t nativeContext);
// Gives the display of nativeContext a copy of bitmap as the toolkit draws it (transparent: its
// mask or alpha kept); 0 when the context's target cannot hold it.
HeldPicture HoldPicture(uint64_t nativeContext, const wxBitmap& bitmap, bool transparent);
// Draws the picture with its top-left corner at (x, y) of the context, with the pixels the
// toolkit's DrawBitmap of the bitmap gives there. False, drawing nothing, when the context draws
// on another display or at another scale than the picture was made for.
bool DrawHeldPicture(uint64_t nativeContext, HeldPicture picture, int x, int y);
// Frees the display's copy.
void ReleaseHeldPicture(HeldPicture picture);

// Has the display of nativeContext hold a picture of width by height (in the context's units, at
// its scale) that draw draws onto, opaque, through a native context of its own (given to draw as
// a number): shapes and text come out with the very pixels they have drawn on the window. 0,
// calling nothing, where the display holds none.
HeldPicture HoldDrawing(uint64_t nativeContext, int width, int height, const std::function<void(uint64_t)>& draw);

// A held picture and where it goes in a picture composed of several.
struct HeldLayer {
    HeldPicture picture = 0;
    int x = 0, y = 0;
};
// Has the display of nativeContext make one picture of width by height (in the context's units)
// from held pictures, each drawn at its place in turn as DrawHeldPicture draws it; the first must
// be opaque and cover it all. Drawn, it has the pixels those layers give drawn one by one. 0 when
// the context's target cannot hold it or a layer was made for another display or scale.
HeldPicture ComposeHeldPicture(uint64_t nativeContext, int width, int height, const HeldLayer* layers, size_t count);

}  // namespace platform
