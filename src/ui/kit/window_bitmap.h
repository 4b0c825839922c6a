// Pictures a window draws once and copies on every paint (a tile's card and name, a file icon):
// made with as many pixels as the screen shows of them, and copied at the size the window lays
// them out in.
#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxWindow;

// How a window's pixels meet the screen's.
struct WindowScale {
    // Screen pixels per window pixel: 2 on GTK at GDK_SCALE=2, where the toolkit scales everything
    // a window draws; 1 on Windows at every DPI, where a window draws in screen pixels and FromDIP
    // does the scaling.
    double pixels = 1;
    // The display's DPI over 96: what the window's DCs give as their content scale, and the size
    // a DC makes its fonts for. On Windows a bitmap sized by it comes out that much too large, and
    // a memory DC on a bitmap marked below it draws the window's fonts that much too small.
    double dpi = 1;
    bool operator==(const WindowScale& o) const { return pixels == o.pixels && dpi == o.dpi; }
    bool operator!=(const WindowScale& o) const { return !(*this == o); }
};
WindowScale ScaleOf(const wxWindow& window);

// A bitmap covering size of a window's pixels at that window's scale: a memory DC draws on it in
// the window's pixels with the window's fonts, and DrawBitmap copies it at size.
wxBitmap MakeWindowBitmap(const wxSize& size, const WindowScale& scale);

// The screen pixels of length window pixels, for pictures made at the screen's size.
int ScreenPixels(int length, const WindowScale& scale);

// bitmap, made at ScreenPixels of a window length, marked to be copied at that window length.
wxBitmap AtWindowScale(wxBitmap bitmap, const WindowScale& scale);

// The window pixels a bitmap covers when copied.
wxSize WindowSizeOf(const wxBitmap& bitmap);

// One line of text in font and ink on fill, as a paint into memory draws it at (0, 0), on a
// bitmap of size window pixels at scale.
wxBitmap MakeTextBitmap(const wxString& text, const wxFont& font, const wxColour& ink, const wxColour& fill,
                        const wxSize& size, const WindowScale& scale);
