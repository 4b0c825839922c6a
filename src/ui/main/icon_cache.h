// The tiles' file icons, each loaded once per target path and pixel size and kept as the bitmap
// the tile draws: a shell icon lookup is slow (on Windows far slower than drawing), and a page
// is painted, rebuilt and searched far more often than its apps' targets change.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <unordered_map>
#include <utility>

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/string.h>

#include "ui/kit/held_bitmap.h"
#include "ui/kit/window_bitmap.h"

// The icon as a size by size bitmap, rescaled in high quality when it has another size.
wxBitmap ScaleIconBitmap(const wxIcon& icon, int size);

class IconCache {
public:
    // Gives the icon of a target path; LoadFileIcon unless a test counts the loads.
    using Loader = std::function<wxIcon(const wxString& path)>;

    IconCache();
    explicit IconCache(Loader loader);

    // The target's icon as a size by size bitmap (size in pixels), loaded on the first ask; a
    // transparent square when the loader gives nothing usable.
    const wxBitmap& Icon(const wxString& target, int size);
    // The same, marked to be copied at the window length of size at scale (AtWindowScale); one
    // for every target that shows the same picture, so that the display holds it once.
    const HeldBitmap& HeldIcon(const wxString& target, int size, const WindowScale& scale);
    // Drops the target's icons of every size, so the next ask loads it afresh.
    void Forget(const wxString& target);
    void Clear() {
        bitmaps.clear();
        rescaled.clear();
        byIcon.clear();
        held.clear();
    }
    size_t Count() const { return bitmaps.size(); }

private:
    struct Rescaled {
        wxImage source;
        wxBitmap bitmap;
    };
    wxBitmap Scale(const wxIcon& icon, int size);
    wxBitmap ScaleShared(const wxIcon& icon, int size);

    Loader loader;
    std::map<std::pair<wxString, int>, wxBitmap> bitmaps;
    // Many targets show the same icon (one per kind of document): each distinct picture is
    // rescaled once per size and its bitmap shared, by a hash of its pixels and size.
    std::unordered_multimap<size_t, Rescaled> rescaled;
    // The same by the loaded icon itself, kept alive here so that its data is not reused.
    std::map<std::pair<const void*, int>, std::pair<wxIcon, wxBitmap>> byIcon;
    // The held icons by the bitmap they are made from (kept alive here) and the window scale.
    struct Held {
        wxBitmap source;
        HeldBitmap icon;
    };
    std::map<std::pair<const void*, double>, Held> held;
};
