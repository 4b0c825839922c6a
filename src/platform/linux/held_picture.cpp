#include "platform/held_picture.h"

#include <cairo.h>
#include <wx/bitmap.h>

namespace platform {

namespace {

// A pixmap on the X server with the bitmap's pixels, and their number.
struct ServerPicture {
    cairo_surface_t* surface;
    int width, height;
};

cairo_t* ContextOf(uint64_t nativeContext) { return reinterpret_cast<cairo_t*>(static_cast<uintptr_t>(nativeContext)); }

// A window's own surface, a part of its top-level window's (a child window's), or a pixmap like
// them (GTK's paint buffer). cairo copies a pixmap of another X connection through the client, so
// only the scale need match.
bool OnServer(cairo_surface_t* surface) { return cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_XLIB; }

double DeviceScale(cairo_surface_t* surface) {
    double x = 1, y = 1;
    cairo_surface_get_device_scale(surface, &x, &y);
    return x == y ? x : 0;
}

ServerPicture* PictureOf(HeldPicture picture) {
    return reinterpret_cast<ServerPicture*>(static_cast<uintptr_t>(picture));
}

// Draws the picture at (x, y) of cr in the target's units, pixel for pixel.
void CopyOnto(cairo_t* cr, const ServerPicture& held, int x, int y) {
    const double scale = DeviceScale(held.surface);
    cairo_set_source_surface(cr, held.surface, x, y);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, x, y, held.width / scale, held.height / scale);
    cairo_fill(cr);
}

// A surface on the server like target's, opaque, of width by height units; null when none can be.
cairo_surface_t* ServerSurfaceLike(cairo_surface_t* target, int width, int height) {
    cairo_surface_t* surface = cairo_surface_create_similar(target, CAIRO_CONTENT_COLOR, width, height);
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS && OnServer(surface)) return surface;
    cairo_surface_destroy(surface);
    return nullptr;
}

}  // namespace

bool HoldsPictures(uint64_t nativeContext) {
    cairo_t* cr = ContextOf(nativeContext);
    return cr && OnServer(cairo_get_target(cr));
}

HeldPicture HoldPicture(uint64_t nativeContext, const wxBitmap& bitmap, bool transparent) {
    if (!HoldsPictures(nativeContext) || !bitmap.IsOk()) return 0;
    cairo_surface_t* target = cairo_get_target(ContextOf(nativeContext));
    // Only pictures copied pixel for pixel: at the target's own scale.
    const double scale = DeviceScale(target);
    if (scale <= 0 || bitmap.GetScaleFactor() != scale) return 0;
    const int width = bitmap.GetWidth(), height = bitmap.GetHeight();
    const bool alpha = transparent && (bitmap.HasAlpha() || bitmap.GetMask());
    // The new surface takes the target's scale and is sized in its units: a pixel more where the
    // picture's pixels do not fill the last unit, which drawing leaves out.
    const auto units = [scale](int pixels) { return static_cast<int>((pixels + scale - 1) / scale); };
    cairo_surface_t* surface = cairo_surface_create_similar(
        target, alpha ? CAIRO_CONTENT_COLOR_ALPHA : CAIRO_CONTENT_COLOR, units(width), units(height));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS || !OnServer(surface)) {
        cairo_surface_destroy(surface);
        return 0;
    }
    // Drawn by the toolkit as a paint draws it, onto nothing (transparent, or black under an
    // opaque picture): the surface holds the very pixels the paint would have sent.
    cairo_t* cr = cairo_create(surface);
    bitmap.Draw(cr, 0, 0, transparent);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return reinterpret_cast<HeldPicture>(new ServerPicture{surface, width, height});
}

bool DrawHeldPicture(uint64_t nativeContext, HeldPicture picture, int x, int y) {
    cairo_t* cr = ContextOf(nativeContext);
    auto* held = PictureOf(picture);
    if (!cr || !held) return false;
    cairo_surface_t* target = cairo_get_target(cr);
    if (!OnServer(target) || DeviceScale(target) != DeviceScale(held->surface)) {
        return false;
    }
    cairo_save(cr);
    CopyOnto(cr, *held, x, y);
    cairo_restore(cr);
    return true;
}

HeldPicture HoldDrawing(uint64_t nativeContext, int width, int height, const std::function<void(uint64_t)>& draw) {
    if (!HoldsPictures(nativeContext) || width <= 0 || height <= 0) return 0;
    cairo_surface_t* target = cairo_get_target(ContextOf(nativeContext));
    const double scale = DeviceScale(target);
    cairo_surface_t* surface = scale > 0 ? ServerSurfaceLike(target, width, height) : nullptr;
    if (!surface) return 0;
    // Drawn by the server as the window's own drawing is, with the same font options.
    cairo_t* cr = cairo_create(surface);
    draw(reinterpret_cast<uint64_t>(cr));
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const auto pixels = [scale](int units) { return static_cast<int>(units * scale); };
    return reinterpret_cast<HeldPicture>(new ServerPicture{surface, pixels(width), pixels(height)});
}

HeldPicture ComposeHeldPicture(uint64_t nativeContext, int width, int height, const HeldLayer* layers, size_t count) {
    if (!HoldsPictures(nativeContext) || width <= 0 || height <= 0 || count == 0) return 0;
    cairo_surface_t* target = cairo_get_target(ContextOf(nativeContext));
    const double scale = DeviceScale(target);
    if (scale <= 0) return 0;
    for (size_t i = 0; i < count; ++i) {
        const ServerPicture* layer = PictureOf(layers[i].picture);
        if (!layer || DeviceScale(layer->surface) != scale) return 0;
    }
    // Opaque: the first layer covers it all.
    cairo_surface_t* surface = ServerSurfaceLike(target, width, height);
    if (!surface) return 0;
    // The server draws the layers onto it: no pixel goes through the client.
    cairo_t* cr = cairo_create(surface);
    for (size_t i = 0; i < count; ++i) CopyOnto(cr, *PictureOf(layers[i].picture), layers[i].x, layers[i].y);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const auto pixels = [scale](int units) { return static_cast<int>(units * scale); };
    return reinterpret_cast<HeldPicture>(new ServerPicture{surface, pixels(width), pixels(height)});
}

void ReleaseHeldPicture(HeldPicture picture) {
    auto* held = PictureOf(picture);
    if (!held) return;
    cairo_surface_destroy(held->surface);
    delete held;
}

}  // namespace platform
