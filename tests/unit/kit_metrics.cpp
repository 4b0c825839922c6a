// Sizes of the kit's controls and of the drawn program logo, at 100 % and 150 % scaling.
#include <gtest/gtest.h>

#include "ui/kit/button_metrics.h"
#include "ui/kit/icon_geometry.h"

namespace {

const DipFn k100 = [](int d) { return ScaleDip(d, 96); };
const DipFn k150 = [](int d) { return ScaleDip(d, 144); };

TEST(KitMetrics, FallbackLogoGeometry) {
    struct Case {
        int size;
        FallbackIconGeometry expected;  // side, inset, radius, cell, gap, cellRadius, offset
    };
    const Case cases[] = {
        {256, {256, 8, 56, 72, 24, 18, 44}},
        {32, {32, 1, 7, 9, 3, 2, 5}},
        {64, {64, 2, 14, 18, 6, 4, 11}},
        {20, {20, 0, 4, 5, 1, 1, 4}},
        {4, {8, 0, 1, 2, 1, 1, 1}},   // drawn at the 8 pixel minimum
        {-3, {8, 0, 1, 2, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        const FallbackIconGeometry g = ComputeFallbackIconGeometry(c.size);
        SCOPED_TRACE(c.size);
        EXPECT_EQ(g.side, c.expected.side);
        EXPECT_EQ(g.inset, c.expected.inset);
        EXPECT_EQ(g.radius, c.expected.radius);
        EXPECT_EQ(g.cell, c.expected.cell);
        EXPECT_EQ(g.gap, c.expected.gap);
        EXPECT_EQ(g.cellRadius, c.expected.cellRadius);
        EXPECT_EQ(g.offset, c.expected.offset);
    }
}

TEST(KitMetrics, CardButtonMinimumSize) {
    struct Case {
        wxSize text;
        ButtonSize size;
        ButtonGlyph glyph;
        bool labelEmpty;
        const DipFn* dip;
        wxSize expected;
    };
    const Case cases[] = {
        // small: 20 DIP wider, at least 30 high
        {{40, 16}, ButtonSize::Small, ButtonGlyph::None, false, &k100, {60, 30}},
        {{60, 24}, ButtonSize::Small, ButtonGlyph::None, false, &k150, {90, 45}},
        // normal: 34 DIP wider, at least 36 high
        {{40, 16}, ButtonSize::Normal, ButtonGlyph::None, false, &k100, {74, 36}},
        {{40, 22}, ButtonSize::Normal, ButtonGlyph::None, false, &k100, {74, 40}},  // a tall label: text + 18 DIP
        // a glyph without a label: a square
        {{0, 16}, ButtonSize::Small, ButtonGlyph::Refresh, true, &k100, {30, 30}},
        {{0, 16}, ButtonSize::Normal, ButtonGlyph::Pin, true, &k150, {54, 54}},
        // a glyph with a label sizes like text
        {{30, 16}, ButtonSize::Small, ButtonGlyph::Pin, false, &k100, {50, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text.x << "x" << c.text.y << " size " << static_cast<int>(c.size));
        EXPECT_EQ(CardButtonMinSize(c.text, c.size, c.glyph, c.labelEmpty, *c.dip), c.expected);
    }
}

TEST(KitMetrics, PillIsTwentyDipWiderAndTwentyFourHigh) {
    EXPECT_EQ(PillLabelMinSize(37, k100), wxSize(57, 24));
    EXPECT_EQ(PillLabelMinSize(37, k150), wxSize(67, 36));
}

}  // namespace
