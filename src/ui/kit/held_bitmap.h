// A bitmap that a window copies on every paint, with the copy the display keeps of it (where the
// display keeps pictures: X11), made at its first draw on a window and freed with the last copy of
// this object: later paints ask the display for a copy instead of sending its pixels again.
#pragma once

#include <cstdint>
#include <memory>

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

class wxDC;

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
