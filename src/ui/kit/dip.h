// Lengths in device-independent pixels, as the pure layout functions receive them: a control
// passes its own FromDIP, tests pass a fixed scale.
#pragma once

#include <functional>

using DipFn = std::function<int(int dip)>;

// FromDIP's rounding for a display of the given DPI (96 is 100 %); sizes of -1 stay -1.
int ScaleDip(int dip, int dpi);
