#include "platform/paint_area.h"

namespace platform {

// The toolkit's update region is the system's own, exact.
std::optional<std::vector<PaintRect>> PaintClipRectangles(uint64_t) { return std::nullopt; }

bool DrawsOutsideRepaints() { return false; }

bool ScrollBarsTakeRoom() { return true; }

}  // namespace platform
