// The primary display copied through the toolkit's screen device context into a 32-bit bitmap,
// and saved with the toolkit's PNG handler.
#include "platform/screen_capture.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/image.h>

namespace platform {

ScreenCapture CaptureScreenToPng(const std::string& path) {
    wxScreenDC screen;
    wxRect area(wxPoint(0, 0), screen.GetSize());
#ifndef __WINDOWS__
    // The X screen spans every monitor; keep the primary one, as the Windows screen is.
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
        const wxDisplay display(i);
        if (display.IsPrimary()) area = display.GetGeometry().Intersect(area);
    }
#endif
    if (area.width < 1 || area.height < 1) return ScreenCapture::NoScreenSize;

    wxBitmap bitmap(area.width, area.height, 32);
    if (!bitmap.IsOk()) return ScreenCapture::CaptureFailed;
    {
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y, wxCOPY);
        memory.SelectObject(wxNullBitmap);
    }
    wxImage image = bitmap.ConvertToImage();
    if (!image.IsOk()) return ScreenCapture::CaptureFailed;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    // No alpha channel: the screen is opaque, and a copied window may leave its alpha unset.
    if (image.HasAlpha()) image.ClearAlpha();
    return image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG) ? ScreenCapture::Ok : ScreenCapture::SaveFailed;
}

}  // namespace platform
