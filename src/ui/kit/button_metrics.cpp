#include "ui/kit/button_metrics.h"

#include <algorithm>

wxSize CardButtonMinSize(const wxSize& text, int size, int glyph, bool labelEmpty, const DipFn& dip) {
    const bool small = size == 1;
    const int height = dip(small ? 30 : 36);
    if (glyph == 0 || !labelEmpty) {
        return wxSize(text.x + dip(small ? 20 : 34),
                      std::max(height, text.y + dip(small ? 12 : 18)));
    }
    const int side = std::max(height, dip(30));
    return wxSize(side, side);
}

wxSize PillLabelMinSize(int textWidth, const DipFn& dip) { return wxSize(textWidth + dip(20), dip(24)); }
