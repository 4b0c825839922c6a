/*
 * Converts window lengths to screen pixels and prepares bitmaps drawn off screen. MakeWindowBitmap
 * sizes a bitmap by the pixel factor but marks it with the DPI factor, so fonts come out right in
 * a memory DC; MakeTextBitmap draws on such a bitmap. AtWindowScale instead marks finished
 * pictures with the pixel factor.
 */
#include "ui/kit/window_bitmap.h"

#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/window.h>

#include <algorithm>
#include <cmath>

WindowScale ScaleOf(const wxWindow& window) { return {window.GetContentScaleFactor(), window.GetDPIScaleFactor()}; }

wxBitmap MakeWindowBitmap(const wxSize& size, const WindowScale& scale) {
    wxBitmap bitmap(wxSize(ScreenPixels(size.x, scale), ScreenPixels(size.y, scale)), 24);
    // On Windows at 150% a width of 100 gets 100 pixels, marked 1.5. The mark must be set before a
    // memory DC selects the bitmap, since the DC takes its font scale from it.
    bitmap.SetScaleFactor(scale.dpi);
    return bitmap;
}

// Halves round away from zero: 15 at a factor of 1.5 is 22.5 and gives 23.
int ScreenPixels(int length, const WindowScale& scale) { return static_cast<int>(std::lround(length * scale.pixels)); }

wxBitmap AtWindowScale(wxBitmap bitmap, const WindowScale& scale) {
    if (bitmap.IsOk() && bitmap.GetScaleFactor() != scale.pixels) bitmap.SetScaleFactor(scale.pixels);
    return bitmap;
}

wxSize WindowSizeOf(const wxBitmap& bitmap) {
    return wxSize(static_cast<int>(std::lround(bitmap.GetLogicalWidth())),
                  static_cast<int>(std::lround(bitmap.GetLogicalHeight())));
}

wxBitmap MakeTextBitmap(const wxString& text, const wxFont& font, const wxColour& ink, const wxColour& fill,
                        const wxSize& size, const WindowScale& scale) {
    // A bitmap cannot have a zero side, so an empty size still yields one window pixel each way.
    wxBitmap bitmap = MakeWindowBitmap(wxSize(std::max(size.x, 1), std::max(size.y, 1)), scale);
    wxMemoryDC memory(bitmap);
    memory.SetBackground(wxBrush(fill));
    // A new bitmap's pixels are undefined until they are filled.
    memory.Clear();
    memory.SetFont(font);
    memory.SetTextForeground(ink);
    memory.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // A DC that draws through a graphics context (GTK's) measures the text once more only to
    // track its bounding box; the context draws the same without that.
    wxGraphicsContext* gc = memory.GetGraphicsContext();
    // Text with a line break takes the DC's path, which handles several lines.
    if (gc && text.find('\n') == wxString::npos) gc->DrawText(text, 0, 0);
    else memory.DrawText(text, 0, 0);
    // Releases the bitmap from the DC, so the caller can draw it or select it elsewhere.
    memory.SelectObject(wxNullBitmap);
    return bitmap;
}
