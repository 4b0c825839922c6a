/*
 * Supplies the program icon and file icons, falling back to drawn or stock art when the system
 * gives nothing usable. What the platform layer returns goes through IconFromSystem, which reports
 * failure as an invalid wxIcon; callers test IsOk and choose their substitute. File icons also
 * pass a cache keyed by their pixels. That cache and the test switch are plain statics without a
 * lock, so calls belong on one thread.
 */
#include "ui/kit/icons.h"

#include <wx/artprov.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/toplevel.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/file_icon.h"
#include "ui/kit/icon_geometry.h"
#include "ui/kit/theme.h"

namespace {

constexpr int kBundleSizes[] = {16, 20, 24, 32, 40, 48, 64, 96, 128, 256};
constexpr int kDefaultIconSize = 32;
constexpr int kPlaceholderSize = 32;

bool g_resourceMissingForTesting = false;

wxIcon IconFromBitmap(const wxBitmap& bitmap) {
    wxIcon icon;
    if (bitmap.IsOk()) icon.CopyFromBitmap(bitmap);
    return icon;
}

// Takes over what the system handed out: a native handle, or pixels.
wxIcon IconFromSystem(platform::SystemIcon&& system) {
    if (system.handle) {
#ifdef __WXMSW__
        wxIcon icon;
        // On success the icon owns the handle and frees it, so this path must return before the
        // destroy call below.
        if (icon.CreateFromHICON(reinterpret_cast<WXHICON>(system.handle))) return icon;
#endif
        // Reached only when no icon took the handle over; it would leak otherwise.
        platform::DestroySystemIcon(system.handle);
        return wxIcon();
    }
    // The cast comes first so that the product is computed in size_t rather than int. A 32 by 32
    // picture needs 4096 bytes; any other length is turned away before the loop reads it.
    const size_t expected = static_cast<size_t>(system.width) * system.height * 4;
    if (system.width <= 0 || system.height <= 0 || system.rgba.size() != expected) return wxIcon();
    // The pixels may start uninitialised because the loop below writes each one.
    wxImage image(system.width, system.height, false);
    image.InitAlpha();
    unsigned char* rgb = image.GetData();
    // wxImage keeps colour and alpha in separate buffers, so every four input bytes are split into
    // three and one.
    unsigned char* alpha = image.GetAlpha();
    const uint8_t* in = system.rgba.data();
    for (int i = 0; i < system.width * system.height; ++i, in += 4) {
        rgb[3 * i] = in[0];
        rgb[3 * i + 1] = in[1];
        rgb[3 * i + 2] = in[2];
        alpha[i] = in[3];
    }
    return IconFromBitmap(wxBitmap(image));
}

}  // namespace

void SetAppIconResourceMissingForTesting(bool missing) { g_resourceMissingForTesting = missing; }

wxIcon LoadAppIconResource(int size) {
    if (g_resourceMissingForTesting || size <= 0) return wxIcon();
    return IconFromSystem(platform::LoadProgramIconResource(size));
}

wxIcon GetAppIcon(int size) {
    if (size <= 0) size = kDefaultIconSize;
    wxIcon icon = LoadAppIconResource(size);
    return icon.IsOk() ? icon : DrawFallbackAppIcon(size);
}

wxBitmapBundle AppIconBundle(int size, double dpiScale) {
    const wxBitmap normal(GetAppIcon(size));
    // Rounded to the nearest pixel: 20 at a scale of 1.25 gives 25.
    const int scaled = static_cast<int>(std::lround(size * dpiScale));
    // At 100 % or less a second picture would be no larger than the first, so one is enough.
    if (scaled <= size) return wxBitmapBundle::FromBitmap(normal);
    return wxBitmapBundle::FromBitmaps(normal, wxBitmap(GetAppIcon(scaled)));
}

wxIconBundle BuildAppIconBundle() {
    wxIconBundle bundle;
    for (int size : kBundleSizes) {
        wxIcon icon = LoadAppIconResource(size);
        // A size that fails to load is skipped; the drawn logo comes in only when all of them
        // failed.
        if (icon.IsOk()) bundle.AddIcon(icon);
    }
    if (bundle.IsEmpty()) bundle.AddIcon(DrawFallbackAppIcon(kDefaultIconSize));
    return bundle;
}

void ApplyAppIcons(wxTopLevelWindow* window) {
    if (window) window->SetIcons(BuildAppIconBundle());
}

// Drawn with a graphics context onto a fully transparent image, so that the corners stay
// transparent and the edges are anti-aliased on every system (plain GDI drawing would wipe the
// alpha channel on Windows).
wxIcon DrawFallbackAppIcon(int size) {
    const FallbackIconGeometry g = ComputeFallbackIconGeometry(size);
    wxImage image(g.side, g.side, true);  // black
    image.InitAlpha();
    // InitAlpha makes the image opaque, so the alpha has to be cleared before drawing.
    memset(image.GetAlpha(), 0, static_cast<size_t>(g.side) * g.side);
    {
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
        if (gc) {
            gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
            gc->SetPen(*wxTRANSPARENT_PEN);
            gc->SetBrush(wxBrush(ThemeAccent));
            const int body = g.side - 2 * g.inset;
            gc->DrawRoundedRectangle(g.inset, g.inset, body, body, g.radius);
            gc->SetBrush(*wxWHITE_BRUSH);
            // At side 256 the offset is 44, the cell 72 and the gap 24: rows and columns start at
            // 44 and 140, and the last cell ends at 212, leaving 44 again.
            for (int k = 0; k < 2; ++k) {
                const int y = g.offset + k * (g.cell + g.gap);
                gc->DrawRoundedRectangle(g.offset, y, g.cell, g.cell, g.cellRadius);
                gc->DrawRoundedRectangle(g.offset + g.cell + g.gap, y, g.cell, g.cell, g.cellRadius);
            }
        }
    }  // the context writes its drawing back into the image when it goes
    return IconFromBitmap(wxBitmap(image));
}

wxIcon DrawPlaceholderFileIcon() {
    wxBitmap bitmap(kPlaceholderSize, kPlaceholderSize);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(wxColour(107, 114, 128)));
        dc.Clear();
        dc.SetTextForeground(*wxWHITE);
        dc.SetFont(wxFont(wxFontInfo(16).Family(wxFONTFAMILY_DEFAULT).Bold()));
        dc.DrawLabel("?", wxRect(0, 0, kPlaceholderSize, kPlaceholderSize), wxALIGN_CENTER);
        // The bitmap must be out of the DC before its pixels are copied into an icon.
        dc.SelectObject(wxNullBitmap);
    }
    return IconFromBitmap(bitmap);
}

wxIcon MakePlaceholderFileIcon() {
    const wxSize size(kPlaceholderSize, kPlaceholderSize);
    for (const char* id : {wxART_EXECUTABLE_FILE, wxART_NORMAL_FILE}) {
        wxIcon icon = wxArtProvider::GetIcon(id, wxART_OTHER, size);
        if (icon.IsOk()) return icon;
    }
    return DrawPlaceholderFileIcon();
}

namespace {

// Files of one kind come with the same pixels: they share one icon, made at the first of them.
wxIcon SharedFileIcon(platform::SystemIcon&& system) {
    struct Made {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        wxIcon icon;
    };
    static std::vector<Made> made;  // one per kind of file the system told apart
    constexpr size_t kMostKinds = 64;
    // A native handle offers no pixels to compare, so it is converted on each call; empty pixels
    // go the same way and come back as an invalid icon.
    if (system.handle || system.rgba.empty()) return IconFromSystem(std::move(system));
    for (const Made& m : made) {
        // The dimensions count as well as the bytes: 16 by 64 and 32 by 32 both hold 4096 bytes.
        if (m.width == system.width && m.height == system.height && m.rgba == system.rgba) return m.icon;
    }
    // The pixels are copied as the cache key before system is handed on.
    Made entry{system.width, system.height, system.rgba, wxIcon()};
    entry.icon = IconFromSystem(std::move(system));
    // Failures are not kept, so the next call tries again. Once 64 kinds are stored, further ones
    // still get their icon but are converted every time.
    if (entry.icon.IsOk() && made.size() < kMostKinds) made.push_back(entry);
    return entry.icon;
}

}  // namespace

wxIcon LoadFileIcon(const wxString& path) {
    if (path.empty()) return MakePlaceholderFileIcon();
    wxIcon icon = SharedFileIcon(platform::LoadShellFileIcon(path.utf8_string()));
    return icon.IsOk() ? icon : MakePlaceholderFileIcon();
}
