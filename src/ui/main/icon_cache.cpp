/*
 * Finds, scales and shares the icons that tiles draw, through several layers of cache. Icon looks
 * up path and size; on a miss the loader runs, and Scale first tries to recognise the icon object,
 * then ScaleShared its pixels. Equal pictures that need rescaling therefore end up as one bitmap
 * with one data pointer. HeldIcon builds on this by using that pointer as its key, so targets with
 * the same bitmap also share one held icon.
 */
#include "ui/main/icon_cache.h"

#include <climits>
#include <cstring>
#include <set>

#include <wx/image.h>

#include "ui/kit/icons.h"

namespace {

// InitAlpha alone would leave the image opaque, so its alpha is set to zero afterwards.
wxBitmap TransparentSquare(int size) {
    wxImage image(size, size, true);
    image.InitAlpha();
    std::memset(image.GetAlpha(), 0, static_cast<size_t>(size) * size);
    return wxBitmap(image);
}

// Only narrows the search in the rescaled map; SamePixels makes the decision. The mask is not
// hashed, so pictures that differ just in their mask meet under one hash and are told apart there.
size_t PixelHash(const wxImage& image, int size) {
    size_t h = std::hash<int>()(size) ^ (static_cast<size_t>(image.GetWidth()) << 20) ^ image.GetHeight();
    const auto mix = [&h](const unsigned char* bytes, size_t count) {
        for (size_t i = 0; i < count; ++i) h = (h ^ bytes[i]) * 1099511628211u;
    };
    const size_t pixels = static_cast<size_t>(image.GetWidth()) * image.GetHeight();
    mix(image.GetData(), pixels * 3);
    if (image.HasAlpha()) mix(image.GetAlpha(), pixels);
    return h;
}

bool SamePixels(const wxImage& a, const wxImage& b) {
    // Comparing the sizes first also guarantees that both buffers have the length given to memcmp
    // below.
    if (a.GetSize() != b.GetSize() || a.HasAlpha() != b.HasAlpha() || a.HasMask() != b.HasMask()) return false;
    if (a.HasMask() && (a.GetMaskRed() != b.GetMaskRed() || a.GetMaskGreen() != b.GetMaskGreen() ||
                        a.GetMaskBlue() != b.GetMaskBlue())) {
        return false;
    }
    const size_t pixels = static_cast<size_t>(a.GetWidth()) * a.GetHeight();
    if (std::memcmp(a.GetData(), b.GetData(), pixels * 3) != 0) return false;
    return !a.HasAlpha() || std::memcmp(a.GetAlpha(), b.GetAlpha(), pixels) == 0;
}

// The icon as a bitmap; true, with its pixels in image, where they must still be scaled to size.
bool NeedsScaling(const wxIcon& icon, int size, wxBitmap& bitmap, wxImage& image) {
    if (icon.IsOk()) bitmap.CopyFromIcon(icon);
    // False covers two cases: a bitmap already at the right size and one that is not usable.
    // Callers return the bitmap as it is, so an invalid icon yields an invalid bitmap.
    if (!bitmap.IsOk() || (bitmap.GetWidth() == size && bitmap.GetHeight() == size)) return false;
    image = bitmap.ConvertToImage();
    return image.IsOk();
}

}  // namespace

wxBitmap ScaleIconBitmap(const wxIcon& icon, int size) {
    wxBitmap bitmap;
    wxImage image;
    if (!NeedsScaling(icon, size, bitmap, image)) return bitmap;
    image.Rescale(size, size, wxIMAGE_QUALITY_HIGH);
    return wxBitmap(image);
}

IconCache::IconCache() : IconCache([](const wxString& path) { return LoadFileIcon(path); }) {}

IconCache::IconCache(Loader loader) : loader(std::move(loader)) {}

const wxBitmap& IconCache::Icon(const wxString& target, int size) {
    const auto key = std::make_pair(target, size);
    if (const auto found = bitmaps.find(key); found != bitmaps.end()) return found->second;
    wxBitmap bitmap = Scale(loader(target), size);
    // The blank square is cached like a real icon, so a target without one is not loaded again
    // until Forget or Clear.
    if (!bitmap.IsOk()) bitmap = TransparentSquare(size);
    // Map nodes do not move, so the returned reference survives later insertions, but not a Forget
    // of this target or a Clear.
    return bitmaps.emplace(key, std::move(bitmap)).first->second;
}

const HeldBitmap& IconCache::HeldIcon(const wxString& target, int size, const WindowScale& scale) {
    const wxBitmap& bitmap = Icon(target, size);
    const auto key = std::make_pair(static_cast<const void*>(bitmap.GetRefData()), scale.pixels);
    if (const auto found = held.find(key); found != held.end()) return found->second.icon;
    return held.emplace(key, Held{bitmap, HeldBitmap(AtWindowScale(bitmap, scale))}).first->second.icon;
}

// As ScaleIconBitmap, with the bitmap of an equal picture at that size shared.
wxBitmap IconCache::Scale(const wxIcon& icon, int size) {
    // An icon the loader shares (one per kind of file) is known by itself, without a look at its
    // pixels; one it does not (a program's own, on Windows a system handle) is not kept.
    const bool shared = icon.IsOk() && icon.GetRefData()->GetRefCount() > 1;
    const auto key = std::make_pair(static_cast<const void*>(icon.GetRefData()), size);
    if (shared) {
        if (const auto known = byIcon.find(key); known != byIcon.end()) return known->second.second;
    }
    wxBitmap scaled = ScaleShared(icon, size);
    // Storing the icon pins its data, so the address in the key cannot come to mean another icon.
    // Failed results are not kept.
    if (shared && scaled.IsOk()) byIcon.emplace(key, std::make_pair(icon, scaled));
    return scaled;
}

wxBitmap IconCache::ScaleShared(const wxIcon& icon, int size) {
    wxBitmap bitmap;
    wxImage image;
    if (!NeedsScaling(icon, size, bitmap, image)) return bitmap;
    const size_t hash = PixelHash(image, size);
    const auto [first, last] = rescaled.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        // Different pictures can share a hash, hence the full comparison; the width check keeps a
        // bitmap made for another size from being returned.
        if (it->second.bitmap.GetWidth() == size && SamePixels(it->second.source, image)) return it->second.bitmap;
    }
    // Scaled before the source is moved into the entry, where it stays for comparison with later
    // icons.
    wxBitmap scaled(image.Scale(size, size, wxIMAGE_QUALITY_HIGH));
    rescaled.emplace(hash, Rescaled{std::move(image), scaled});
    return scaled;
}

void IconCache::Forget(const wxString& target) {
    // Keys sort by path and then size, so INT_MIN lands on the target's first entry; with sizes 32
    // and 48 cached, the loop erases both and stops at the next path.
    auto it = bitmaps.lower_bound(std::make_pair(target, INT_MIN));
    while (it != bitmaps.end() && it->first.first == target) it = bitmaps.erase(it);
    // A held icon that no target shows any more goes with them.
    std::set<const void*> shown;
    for (const auto& [key, bitmap] : bitmaps) shown.insert(bitmap.GetRefData());
    // Compares data pointers, so a held icon stays as long as another target still uses the same
    // bitmap.
    std::erase_if(held, [&shown](const auto& item) { return !shown.count(item.first.first); });
}
