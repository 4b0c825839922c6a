// The exact area of a repaint, read from the paint context's clip where the toolkit passes on
// only the rectangle around it (GTK); nothing to read on Windows.
#include <gtest/gtest.h>

#include "platform/paint_area.h"

#ifdef __WXGTK__
#include <cairo.h>
#endif

namespace {

TEST(PlatformPaintArea, TheClipOfTheContextGivesTheRectanglesApart) {
    EXPECT_FALSE(platform::PaintClipRectangles(0).has_value());
#ifdef __WXGTK__
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 300, 100);
    cairo_t* cr = cairo_create(surface);
    cairo_rectangle(cr, 4, 4, 64, 64);
    cairo_rectangle(cr, 220, 4, 64, 64);
    cairo_clip(cr);
    const auto rects = platform::PaintClipRectangles(reinterpret_cast<uint64_t>(cr));
    ASSERT_TRUE(rects.has_value());
    ASSERT_EQ(rects->size(), 2u);
    EXPECT_EQ((*rects)[0].x, 4);
    EXPECT_EQ((*rects)[0].width, 64);
    EXPECT_EQ((*rects)[1].x, 220);
    EXPECT_EQ((*rects)[1].height, 64);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
#endif
}

}  // namespace
