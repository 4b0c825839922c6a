/*
 * Works out minimum sizes from measured text, scaling each fixed length with the caller's dip
 * function.
 */
#include "ui/kit/button_metrics.h"

#include <algorithm>

wxSize CardButtonMinSize(const wxSize& text, ButtonSize size, ButtonGlyph glyph, bool labelEmpty, const DipFn& dip) {
    const bool small = size == ButtonSize::Small;
    const int height = dip(small ? 30 : 36);
    if (glyph == ButtonGlyph::None || !labelEmpty) {
        // At one pixel per DIP, a 40 by 16 text on a small button gives 60 by 30.
        return wxSize(text.x + dip(small ? 20 : 34),
                      std::max(height, text.y + dip(small ? 12 : 18)));
    }
    const int side = std::max(height, dip(30));
    return wxSize(side, side);
}

wxSize PillLabelMinSize(int textWidth, const DipFn& dip) { return wxSize(textWidth + dip(20), dip(24)); }
