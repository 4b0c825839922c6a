#include "fake_paint_area.h"

#include <cstdlib>
#include <cstring>

namespace fake_platform {

std::optional<std::vector<platform::PaintRect>>& PaintClip() {
    static std::optional<std::vector<platform::PaintRect>> clip;
    return clip;
}

bool& DrawOutsideRepaints() {
    static bool drawn = false;
    return drawn;
}

}  // namespace fake_platform

namespace platform {

std::optional<std::vector<PaintRect>> PaintClipRectangles(uint64_t) { return fake_platform::PaintClip(); }

bool DrawsOutsideRepaints() { return fake_platform::DrawOutsideRepaints(); }

// The toolkit's scroll bars are the real ones in the tests too: as the build's own platform says.
#ifdef _WIN32
bool ScrollBarsTakeRoom() { return true; }
#else
bool ScrollBarsTakeRoom() {
    const char* overlay = std::getenv("GTK_OVERLAY_SCROLLING");
    return overlay && std::strcmp(overlay, "0") == 0;
}
#endif

}  // namespace platform
