/*
 * Reports a cairo context's clip as whole-pixel rectangles, and tells from the running display and
 * the environment how a window can be drawn; no state is kept between calls.
 */
#include "platform/paint_area.h"

#include <cairo.h>
#include <gdk/gdk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <cmath>

namespace platform {

// A null context or a clip that cairo cannot give as rectangles yields nullopt; an empty clip
// yields an empty vector.
std::optional<std::vector<PaintRect>> PaintClipRectangles(uint64_t nativeContext) {
    auto* cr = reinterpret_cast<cairo_t*>(static_cast<uintptr_t>(nativeContext));
    if (!cr) return std::nullopt;
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    std::optional<std::vector<PaintRect>> rects;
    if (list->status == CAIRO_STATUS_SUCCESS) {
        rects.emplace();
        for (int i = 0; i < list->num_rectangles; ++i) {
            const cairo_rectangle_t& r = list->rectangles[i];
            // Edges round outwards, so partly covered pixels stay in: x 1.5 with width 2 gives
            // left 1, right 4, width 3.
            const int left = static_cast<int>(std::floor(r.x)), top = static_cast<int>(std::floor(r.y));
            const int right = static_cast<int>(std::ceil(r.x + r.width));
            const int bottom = static_cast<int>(std::ceil(r.y + r.height));
            rects->push_back({left, top, right - left, bottom - top});
        }
    }
    cairo_rectangle_list_destroy(list);
    return rects;
}

bool DrawsOutsideRepaints() {
#ifdef GDK_WINDOWING_X11
    // A build with X11 support can still run on Wayland, so the open display decides; with none,
    // false.
    GdkDisplay* display = gdk_display_get_default();
    return display && GDK_IS_X11_DISPLAY(display);
#else
    return false;
#endif
}

// GTK's scroll bars lie over the contents unless overlay scrolling is turned off for the process.
bool ScrollBarsTakeRoom() { return g_strcmp0(g_getenv("GTK_OVERLAY_SCROLLING"), "0") == 0; }

}  // namespace platform
