#include <wx/bitmap.h>

#include "fake_held_picture.h"

namespace fake_platform {

HeldPictureFake& HeldPictures() {
    static HeldPictureFake fake;
    return fake;
}

}  // namespace fake_platform

namespace platform {

// Every DC holds them when switched on, also those with no native context of their own (Windows').
bool HoldsPictures(uint64_t) { return fake_platform::HeldPictures().holds; }

HeldPicture HoldPicture(uint64_t nativeContext, const wxBitmap& bitmap, bool) {
    auto& fake = fake_platform::HeldPictures();
    if (!HoldsPictures(nativeContext) || !bitmap.IsOk()) return 0;
    static HeldPicture last = 0;  // never reused, also across resets
    const HeldPicture picture = ++last;
    ++fake.made;
    fake.live.emplace(picture, bitmap.GetSize());
    return picture;
}

bool DrawHeldPicture(uint64_t nativeContext, HeldPicture picture, int x, int y) {
    auto& fake = fake_platform::HeldPictures();
    if (!HoldsPictures(nativeContext) || !fake.live.count(picture)) return false;
    fake.draws.emplace_back(picture, wxPoint(x, y));
    return true;
}

void ReleaseHeldPicture(HeldPicture picture) { fake_platform::HeldPictures().live.erase(picture); }

// Counted like the others; nothing is drawn.
HeldPicture HoldDrawing(uint64_t nativeContext, int width, int height, const std::function<void(uint64_t)>&) {
    auto& fake = fake_platform::HeldPictures();
    if (!HoldsPictures(nativeContext) || width <= 0 || height <= 0) return 0;
    static HeldPicture last = 1u << 29;
    const HeldPicture picture = ++last;
    ++fake.made;
    fake.live.emplace(picture, wxSize(width, height));
    return picture;
}

HeldPicture ComposeHeldPicture(uint64_t nativeContext, int width, int height, const HeldLayer* layers, size_t count) {
    auto& fake = fake_platform::HeldPictures();
    if (!HoldsPictures(nativeContext) || width <= 0 || height <= 0 || count == 0) return 0;
    for (size_t i = 0; i < count; ++i) {
        if (!fake.live.count(layers[i].picture)) return 0;
    }
    static HeldPicture last = 1u << 30;  // apart from the held bitmaps', never reused
    const HeldPicture picture = ++last;
    ++fake.made;
    ++fake.composed;
    // As many pixels as its first layer, which covers it all.
    fake.live.emplace(picture, fake.live.at(layers[0].picture));
    return picture;
}

}  // namespace platform
