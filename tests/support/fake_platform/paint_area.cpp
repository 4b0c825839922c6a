#include "fake_paint_area.h"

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

}  // namespace platform
