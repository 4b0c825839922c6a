/*
 * Scales lengths given for a 256-pixel square to the wanted side, with lower limits that keep
 * small logos drawable.
 */
#include "ui/kit/icon_geometry.h"

#include <algorithm>

FallbackIconGeometry ComputeFallbackIconGeometry(int size) {
    FallbackIconGeometry g;
    g.side = std::max(size, 8);
    const double x = g.side / 256.0;
    auto scaled = [x](double length) { return static_cast<int>(x * length); };
    g.inset = std::max(0, scaled(8));
    g.radius = std::max(1, scaled(56));
    g.cell = std::max(1, scaled(72));
    g.gap = std::max(1, scaled(24));
    g.cellRadius = std::max(1, scaled(18));
    // At side 32, cell is 9 and gap 3: (32 - 18 - 3) / 2 = 5.
    g.offset = (g.side - 2 * g.cell - g.gap) / 2;
    return g;
}
