// Fake paint areas: the rectangles every repaint reports as its exact area; none by default, as
// on Windows, where the toolkit's update region is exact. And whether changes are drawn outside
// the repaints (as on X11); not by default, as on Windows.
#pragma once

#include <optional>
#include <vector>

#include "platform/paint_area.h"

namespace fake_platform {

std::optional<std::vector<platform::PaintRect>>& PaintClip();
bool& DrawOutsideRepaints();

}  // namespace fake_platform
