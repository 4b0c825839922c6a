/*
 * Scales by dpi / 96, halves rounding away from zero: 5 at 144 DPI is 7.5 and gives 8.
 */
#include "ui/kit/dip.h"

#include <cmath>

int ScaleDip(int dip, int dpi) {
    if (dip == -1) return -1;
    return static_cast<int>(std::lround(static_cast<double>(dip) * dpi / 96.0));
}
