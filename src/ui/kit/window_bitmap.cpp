#include "ui/kit/window_bitmap.h"

#include <wx/window.h>

#include <cmath>

WindowScale ScaleOf(const wxWindow& window) { return {window.GetContentScaleFactor(), window.GetDPIScaleFactor()}; }

wxBitmap MakeWindowBitmap(const wxSize& size, const WindowScale& scale) {
    wxBitmap bitmap(wxSize(ScreenPixels(size.x, scale), ScreenPixels(size.y, scale)), 24);
    bitmap.SetScaleFactor(scale.dpi);
    return bitmap;
}

int ScreenPixels(int length, const WindowScale& scale) { return static_cast<int>(std::lround(length * scale.pixels)); }

wxBitmap AtWindowScale(wxBitmap bitmap, const WindowScale& scale) {
    if (bitmap.IsOk() && bitmap.GetScaleFactor() != scale.pixels) bitmap.SetScaleFactor(scale.pixels);
    return bitmap;
}

wxSize WindowSizeOf(const wxBitmap& bitmap) {
    return wxSize(static_cast<int>(std::lround(bitmap.GetLogicalWidth())),
                  static_cast<int>(std::lround(bitmap.GetLogicalHeight())));
}
