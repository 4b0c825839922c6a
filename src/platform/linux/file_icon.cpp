// File icons from the GTK icon theme: the icon of the file's content type as GIO sees it.
#include "platform/file_icon.h"

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <cstring>
#include <map>
#include <string>

#include "platform/linux/embedded_icons.h"

namespace platform {

namespace {

constexpr int kShellIconSize = 32;

SystemIcon FromPixbuf(GdkPixbuf* pixbuf) {
    SystemIcon icon;
    if (gdk_pixbuf_get_colorspace(pixbuf) != GDK_COLORSPACE_RGB || gdk_pixbuf_get_bits_per_sample(pixbuf) != 8) {
        return icon;
    }
    const int w = gdk_pixbuf_get_width(pixbuf);
    const int h = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    if (w <= 0 || h <= 0 || channels < 3 || !pixels) return icon;
    icon.width = w;
    icon.height = h;
    icon.rgba.resize(static_cast<size_t>(w) * h * 4);
    uint8_t* out = icon.rgba.data();
    for (int y = 0; y < h; ++y) {
        const guchar* row = pixels + static_cast<size_t>(y) * stride;
        for (int x = 0; x < w; ++x, out += 4) {
            const guchar* p = row + x * channels;
            out[0] = p[0];
            out[1] = p[1];
            out[2] = p[2];
            out[3] = alpha ? p[3] : 255;
        }
    }
    return icon;
}

}  // namespace

SystemIcon LoadShellFileIcon(const std::string& pathUtf8) {
    SystemIcon result;
    if (pathUtf8.empty()) return result;
    GtkIconTheme* theme = gtk_icon_theme_get_default();
    if (!theme) return result;

    GFile* file = g_file_new_for_path(pathUtf8.c_str());
    GFileInfo* info =
        g_file_query_info(file, G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE, G_FILE_QUERY_INFO_NONE, nullptr, nullptr);
    g_object_unref(file);
    if (!info) return result;  // missing or unreadable
    const char* type = g_file_info_get_content_type(info);
    const std::string typeName = type ? type : "";
    g_object_unref(info);
    if (typeName.empty()) return result;
    // Most targets share a few content types: the theme is asked once for each.
    static std::map<std::string, SystemIcon> typeIcons;
    if (const auto known = typeIcons.find(typeName); known != typeIcons.end()) return known->second;
    SystemIcon& icon = typeIcons[typeName];
    GIcon* gicon = g_content_type_get_icon(typeName.c_str());
    if (!gicon) return result;

    GtkIconInfo* found = gtk_icon_theme_lookup_by_gicon(theme, gicon, kShellIconSize, GTK_ICON_LOOKUP_FORCE_SIZE);
    g_object_unref(gicon);
    if (!found) return result;
    GdkPixbuf* pixbuf = gtk_icon_info_load_icon(found, nullptr);
    g_object_unref(found);
    if (!pixbuf) return result;
    icon = FromPixbuf(pixbuf);
    g_object_unref(pixbuf);
    return icon;
}

// Linux has no icon resources: the same artwork is compiled in, decoded at build time. The one of
// exactly that size, else the next larger one (or the largest) rescaled, as the Windows icon loader
// does.
SystemIcon LoadProgramIconResource(int size) {
    SystemIcon result;
    if (size <= 0) return result;
    const EmbeddedIcon* best = nullptr;
    for (const EmbeddedIcon* icon = kAppIcons; icon->size != 0; ++icon) {
        if (icon->size >= size && (!best || icon->size < best->size)) best = icon;
    }
    if (!best) {  // larger than every embedded size: scale the largest up
        for (const EmbeddedIcon* icon = kAppIcons; icon->size != 0; ++icon) {
            if (!best || icon->size > best->size) best = icon;
        }
    }
    if (!best) return result;
    const size_t bytes = static_cast<size_t>(best->size) * best->size * 4;
    if (best->size == size) {
        result.width = result.height = size;
        result.rgba.assign(best->rgba, best->rgba + bytes);
        return result;
    }
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(best->rgba, GDK_COLORSPACE_RGB, true, 8, best->size, best->size,
                                                 best->size * 4, nullptr, nullptr);
    if (!pixbuf) return result;
    if (GdkPixbuf* scaled = gdk_pixbuf_scale_simple(pixbuf, size, size, GDK_INTERP_HYPER)) {
        result = FromPixbuf(scaled);
        g_object_unref(scaled);
    }
    g_object_unref(pixbuf);
    return result;
}

void DestroySystemIcon(uint64_t) {}

}  // namespace platform
