// Geometry of the drawn program logo, used when the icon resource cannot be loaded.
#pragma once

struct FallbackIconGeometry {
    int side = 0;        // the bitmap is side by side pixels
    int inset = 0;       // the blue rounded square starts here and is side - 2 * inset wide
    int radius = 0;      // its corner radius
    int cell = 0;        // edge of each of the four white cells
    int gap = 0;         // space between the cells
    int cellRadius = 0;
    int offset = 0;      // left and top of the first cell
};

// All lengths scale with size / 256 and are truncated separately; sizes below 8 draw at 8.
FallbackIconGeometry ComputeFallbackIconGeometry(int size);
