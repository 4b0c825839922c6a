// A bitmap that a window copies on every paint, with the copy the display keeps of it (where the
// display keeps pictures: X11), made at its first draw on a window (or into a picture composed
// there) and freed with the last copy of this object: later paints ask the display for a copy
// instead of sending its pixels again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <wx/colour.h>

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

class wxDC;
class wxGCDC;
struct WindowScale;

class HeldBitmap {
public:
    HeldBitmap() = default;
    // Copies share the bitmap and the display's copy of it.
    HeldBitmap(const wxBitmap& bitmap);  // NOLINT(google-explicit-constructor): a bitmap, held

    const wxBitmap& Bitmap() const { return state ? state->bitmap : wxNullBitmap; }
    bool IsOk() const { return state && state->bitmap.IsOk(); }
    // As dc.DrawBitmap(Bitmap(), at, transparent), from the display's copy where it holds one.
    void Draw(wxDC& dc, const wxPoint& at, bool transparent) const;
    // Whether the display holds a copy now.
    bool Held() const { return state && state->held != 0; }
    // The bytes of its pixels in the program and, while the display holds a copy, of that copy.
    size_t Bytes() const;
    // The display's copy for the target of a native context (platform/held_picture.h), made now
    // unless it holds one; 0 where the display holds none.
    uint64_t HeldFor(uint64_t nativeContext, bool transparent) const;

private:
    struct State {
        explicit State(const wxBitmap& bitmap) : bitmap(bitmap) {}
        State(const State&) = delete;
        State& operator=(const State&) = delete;
        ~State();
        wxBitmap bitmap;
        uint64_t held = 0;
    };
    std::shared_ptr<State> state;
};

// One picture made of several bitmaps laid over each other, the first opaque and covering it all,
// drawn with one copy: composed by the display from their copies where it keeps pictures, else
// into one bitmap. Copies share it.
class ComposedPicture {
public:
    struct Layer {
        HeldBitmap bitmap;
        wxPoint at;  // its top-left corner in the picture
        bool transparent = false;
    };
    // Makes it of size window pixels at scale for the display dc draws on.
    void Compose(wxDC& dc, const wxSize& size, const WindowScale& scale, const std::vector<Layer>& layers);
    // Draws it with its top-left corner at at; false, drawing nothing, when there is none or it was
    // composed by another display than dc's (compose it again for dc).
    bool Draw(wxDC& dc, const wxPoint& at) const;
    bool IsOk() const { return state != nullptr; }
    void Clear() { state.reset(); }
    // The bytes of its pixels, on the display or in the program (0 for one made by Held).
    size_t Bytes() const;
    // The display's picture (platform/held_picture.h), freed with the last copy.
    static ComposedPicture Held(uint64_t picture);

private:
    struct State {
        State() = default;
        State(const State&) = delete;
        State& operator=(const State&) = delete;
        ~State();
        uint64_t held = 0;  // composed by the display
        size_t heldBytes = 0;
        HeldBitmap bitmap;  // else composed here
    };
    std::shared_ptr<State> state;
};

// A picture that draw draws once, through a graphics-context DC onto background from the origin,
// and that is copied at every paint. The display draws it, where it keeps pictures, so that shapes
// and text have the very pixels they have drawn on a window there; elsewhere there is none, and
// the window draws them in place.
class DrawnPicture {
public:
    // Has the display of dc draw it, of size window pixels; false where it keeps no pictures.
    bool Make(wxDC& dc, const wxSize& size, const wxColour& background, const std::function<void(wxGCDC&)>& draw);
    // As ComposedPicture::Draw.
    bool Draw(wxDC& dc, const wxPoint& at) const { return picture.Draw(dc, at); }
    bool IsOk() const { return picture.IsOk(); }
    void Clear() { picture.Clear(); }

private:
    ComposedPicture picture;  // the display's
};
