#include "ui/main/icon_cache.h"

#include <climits>
#include <cstring>

#include <wx/image.h>

#include "ui/kit/icons.h"

namespace {

wxBitmap TransparentSquare(int size) {
    wxImage image(size, size, true);
    image.InitAlpha();
    std::memset(image.GetAlpha(), 0, static_cast<size_t>(size) * size);
    return wxBitmap(image);
}

}  // namespace

wxBitmap ScaleIconBitmap(const wxIcon& icon, int size) {
    wxBitmap bitmap;
    if (icon.IsOk()) bitmap.CopyFromIcon(icon);
    if (!bitmap.IsOk()) return bitmap;
    if (bitmap.GetWidth() == size && bitmap.GetHeight() == size) return bitmap;
    wxImage image = bitmap.ConvertToImage();
    if (!image.IsOk()) return bitmap;
    image.Rescale(size, size, wxIMAGE_QUALITY_HIGH);
    return wxBitmap(image);
}

IconCache::IconCache() : IconCache([](const wxString& path) { return LoadFileIcon(path); }) {}

IconCache::IconCache(Loader loader) : loader(std::move(loader)) {}

const wxBitmap& IconCache::Icon(const wxString& target, int size) {
    const auto key = std::make_pair(target, size);
    if (const auto found = bitmaps.find(key); found != bitmaps.end()) return found->second;
    wxBitmap bitmap = ScaleIconBitmap(loader(target), size);
    if (!bitmap.IsOk()) bitmap = TransparentSquare(size);
    return bitmaps.emplace(key, std::move(bitmap)).first->second;
}

void IconCache::Forget(const wxString& target) {
    auto it = bitmaps.lower_bound(std::make_pair(target, INT_MIN));
    while (it != bitmaps.end() && it->first.first == target) it = bitmaps.erase(it);
}
