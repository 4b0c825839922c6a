#include "platform/held_picture.h"

namespace platform {

// A window's bitmaps are drawn by the system from the program's memory; there is no copy to keep.
bool HoldsPictures(uint64_t) { return false; }

HeldPicture HoldPicture(uint64_t, const wxBitmap&, bool) { return 0; }

bool DrawHeldPicture(uint64_t, HeldPicture, int, int) { return false; }

void ReleaseHeldPicture(HeldPicture) {}

HeldPicture HoldDrawing(uint64_t, int, int, const std::function<void(uint64_t)>&) { return 0; }

HeldPicture ComposeHeldPicture(uint64_t, int, int, const HeldLayer*, size_t) { return 0; }

}  // namespace platform
