// Build tool of the Linux build: decodes the program icon's PNG sizes once, at build time, and
// writes them as RGBA byte arrays into a C++ source, so that the program makes its window icons
// without decoding anything at start.
//   embed_icons OUT.cpp zendrik-16.png zendrik-20.png ...   (each file named zendrik-<size>.png)
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Decoded {
    int size = 0;
    std::vector<unsigned char> rgba;
};

// The pixels as the program reads a decoded pixbuf: RGBA, opaque where the file has no alpha.
bool Decode(const char* path, Decoded& out) {
    const std::string name = path;
    const size_t dash = name.rfind("zendrik-"), dot = name.rfind(".png");
    if (dash == std::string::npos || dot == std::string::npos || dot <= dash + 8) return false;
    out.size = std::stoi(name.substr(dash + 8, dot - dash - 8));
    GError* error = nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(path, &error);
    if (!pixbuf) {
        std::fprintf(stderr, "embed_icons: %s: %s\n", path, error ? error->message : "unreadable");
        if (error) g_error_free(error);
        return false;
    }
    const int w = gdk_pixbuf_get_width(pixbuf), h = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf), stride = gdk_pixbuf_get_rowstride(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    const bool ok = w == out.size && h == out.size && channels >= 3 && gdk_pixbuf_get_bits_per_sample(pixbuf) == 8 &&
                    gdk_pixbuf_get_colorspace(pixbuf) == GDK_COLORSPACE_RGB;
    if (!ok) {
        std::fprintf(stderr, "embed_icons: %s is not an 8-bit RGB image of %dx%d\n", path, out.size, out.size);
    } else {
        for (int y = 0; y < h; ++y) {
            const guchar* row = pixels + static_cast<size_t>(y) * stride;
            for (int x = 0; x < w; ++x) {
                const guchar* p = row + x * channels;
                out.rgba.insert(out.rgba.end(), {p[0], p[1], p[2], static_cast<guchar>(alpha ? p[3] : 255)});
            }
        }
    }
    g_object_unref(pixbuf);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: embed_icons OUT.cpp PNG...\n");
        return 2;
    }
    std::vector<Decoded> icons;
    for (int i = 2; i < argc; ++i) {
        Decoded d;
        if (!Decode(argv[i], d)) return 1;
        icons.push_back(std::move(d));
    }
    std::sort(icons.begin(), icons.end(), [](const Decoded& a, const Decoded& b) { return a.size < b.size; });
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::fprintf(stderr, "embed_icons: cannot write %s\n", argv[1]);
        return 1;
    }
    std::fprintf(out, "// Generated from resources/icons by tools/embed_icons.cpp.\n#include <cstddef>\n");
    std::fprintf(out, "#include \"platform/linux/embedded_icons.h\"\n\nnamespace {\n");
    for (size_t i = 0; i < icons.size(); ++i) {
        std::fprintf(out, "const unsigned char kRgba%zu[] = {", i);
        for (size_t k = 0; k < icons[i].rgba.size(); ++k) {
            std::fprintf(out, "%s%u,", k % 32 == 0 ? "\n" : "", icons[i].rgba[k]);
        }
        std::fprintf(out, "};\n");
    }
    std::fprintf(out, "}  // namespace\n\nconst EmbeddedIcon kAppIcons[] = {\n");
    for (size_t i = 0; i < icons.size(); ++i) std::fprintf(out, "    {%d, kRgba%zu},\n", icons[i].size, i);
    std::fprintf(out, "    {0, nullptr}};\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
