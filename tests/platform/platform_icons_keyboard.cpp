// The real icon and keyboard backends: shell file icons, the program icon from the executable's
// own resource, and (X11) the Super key in the hotkey field.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/stdpaths.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "gui_test.h"
#include "platform/file_icon.h"
#include "temp_dir.h"
#include "ui/kit/hotkey_ctrl.h"
#include "ui/kit/icons.h"

#ifdef __WXGTK__
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <string>
#include <vector>
#endif

namespace {

TEST(KitPlatformIcons, ShellIconsForFoldersAndFilesNothingForMissingPaths) {
    TempDir dir;
    const std::string folder = dir.Path().utf8_string();
    platform::SystemIcon icon = platform::LoadShellFileIcon(folder);
    ASSERT_FALSE(icon.Empty());
    if (icon.handle) platform::DestroySystemIcon(icon.handle);
    EXPECT_EQ(LoadFileIcon(dir.Path()).GetWidth(), 32);
#ifndef __WXMSW__
    EXPECT_EQ(icon.width, 32);
    EXPECT_EQ(icon.rgba.size(), 32u * 32u * 4u);
#endif

    wxFile(dir.File("notes.txt"), wxFile::write).Write("text");
    platform::SystemIcon text = platform::LoadShellFileIcon(dir.FileUtf8("notes.txt"));
    EXPECT_FALSE(text.Empty());
    if (text.handle) platform::DestroySystemIcon(text.handle);

    EXPECT_TRUE(platform::LoadShellFileIcon("").Empty());
    const wxString missing = wxFileName(dir.Path(), "no such file.exe").GetFullPath();
    EXPECT_TRUE(platform::LoadShellFileIcon(missing.utf8_string()).Empty());
    EXPECT_TRUE(LoadFileIcon(missing).IsOk());  // the placeholder
}

TEST(KitPlatformIcons, ProgramIconFromTheExecutable) {
    size_t loaded = 10;
#ifdef __WXMSW__
    // Every stored bitmap size loads; the 256 pixel image is PNG-compressed, which wine's loader
    // cannot read, so that one is counted rather than required.
    loaded = 0;
    for (int size : {16, 20, 24, 32, 40, 48, 64, 96, 128, 256}) {
        platform::SystemIcon icon = platform::LoadProgramIconResource(size);
        if (size < 256) {
            EXPECT_NE(icon.handle, 0u) << size;
        }
        if (icon.handle) {
            ++loaded;
            platform::DestroySystemIcon(icon.handle);
        }
    }
#else
    // The compiled-in artwork, rescaled between its sizes.
    for (int size : {16, 32, 50, 256, 300}) {
        const platform::SystemIcon icon = platform::LoadProgramIconResource(size);
        EXPECT_EQ(icon.handle, 0u);
        EXPECT_EQ(icon.width, size);
        EXPECT_EQ(icon.height, size);
        EXPECT_EQ(icon.rgba.size(), static_cast<size_t>(size) * size * 4) << size;
    }
    EXPECT_TRUE(platform::LoadProgramIconResource(0).Empty());
#endif
    const wxIcon icon = GetAppIcon(48);
    ASSERT_TRUE(icon.IsOk());
    EXPECT_EQ(icon.GetWidth(), 48);
    EXPECT_EQ(BuildAppIconBundle().GetIconCount(), loaded);
    // The artwork, not the drawn logo: the column between its cells is blue from the top edge on,
    // where the logo is still transparent.
    wxBitmap bitmap;
    bitmap.CopyFromIcon(GetAppIcon(64));
    const wxImage art = bitmap.ConvertToImage();
    EXPECT_GT(art.GetBlue(32, 5), 180);
    EXPECT_LT(art.GetRed(32, 5), 120);
}

#ifdef __WXGTK__
// The artwork is decoded when the program is built: each size, and one scaled from the next larger,
// has the pixels that decoding the PNG file at start would give.
TEST(KitPlatformIcons, ProgramIconHasThePixelsOfItsPngFile) {
    const auto decoded = [](int file, int size) {
        const std::string path = std::string(ZENDRIK_ICON_DIR) + "/zendrik-" + std::to_string(file) + ".png";
        GdkPixbuf* png = gdk_pixbuf_new_from_file(path.c_str(), nullptr);
        std::vector<uint8_t> rgba;
        if (!png) return rgba;
        GdkPixbuf* pixbuf =
            file == size ? GDK_PIXBUF(g_object_ref(png)) : gdk_pixbuf_scale_simple(png, size, size, GDK_INTERP_HYPER);
        const int channels = gdk_pixbuf_get_n_channels(pixbuf), stride = gdk_pixbuf_get_rowstride(pixbuf);
        const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const guchar* p = pixels + static_cast<size_t>(y) * stride + x * channels;
                rgba.insert(rgba.end(), {p[0], p[1], p[2], channels == 4 ? p[3] : guchar(255)});
            }
        }
        g_object_unref(pixbuf);
        g_object_unref(png);
        return rgba;
    };
    const struct {
        int file, size;
    } cases[] = {{16, 16}, {20, 20}, {24, 24},   {32, 32},   {40, 40}, {48, 48},
                 {64, 64}, {96, 96}, {128, 128}, {256, 256}, {64, 50}};
    for (const auto& c : cases) {
        const std::vector<uint8_t> expected = decoded(c.file, c.size);
        ASSERT_FALSE(expected.empty()) << c.file;
        EXPECT_TRUE(platform::LoadProgramIconResource(c.size).rgba == expected) << c.size;
    }
}
#endif

// The toolkit reports no Win modifier for a key pressed with the Windows (Super) key held, on
// either system; the field reads it itself.
TEST(KitPlatformKeys, TheLogoKeyHeldInTheHotkeyFieldGivesItsModifier) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "keys", wxPoint(0, 0), wxSize(300, 120));
    auto* field = new HotkeyCtrl(frame, wxID_ANY, wxSize(200, 30));
    ASSERT_TRUE(guitest::BringToTop(*frame));
    guitest::RealMouse mouse;
    ASSERT_TRUE(mouse.MoveTo(field->GetScreenRect().GetPosition() + wxPoint(20, 10)));
    ASSERT_TRUE(mouse.Click());  // activates the window where a click is what gives the keyboard to it
    field->SetFocus();
    ASSERT_TRUE(guitest::PumpUntil([&] { return field->HasFocus(); }));

#ifdef __WXGTK__
    // The toolkit's simulator presses a key code without a symbol for WXK_WINDOWS_LEFT here, so
    // press Super_L itself.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    // One key at a time, as a hand would press them: each is down or up at the server before
    // the next.
    auto key = [&](KeySym sym, bool down) {
        const KeyCode code = XKeysymToKeycode(display, sym);
        XTestFakeKeyEvent(display, code, down, CurrentTime);
        XFlush(display);
        EXPECT_TRUE(guitest::PumpUntil([&] {
            char keys[32];
            XQueryKeymap(display, keys);
            return ((keys[code / 8] >> (code % 8)) & 1) == int(down);
        }));
    };
    key(XK_Super_L, true);
    key(XK_a, true);
    key(XK_a, false);
    key(XK_Super_L, false);
    XCloseDisplay(display);
#else
    wxUIActionSimulator sim;
    sim.KeyDown(WXK_WINDOWS_LEFT);
    EXPECT_TRUE(guitest::PumpUntil([] { return wxGetKeyState(WXK_WINDOWS_LEFT); }));
    EXPECT_TRUE(guitest::RepeatInputUntil([&] { sim.Char('A'); }, [&] { return field->GetHotkey().key != 0; }));
    sim.KeyUp(WXK_WINDOWS_LEFT);
#endif

    EXPECT_TRUE(guitest::PumpUntil([&] { return field->GetHotkey().key != 0; }));
    EXPECT_EQ(field->GetHotkey(), (Hotkey{8, 'A'}));
#ifdef __WXGTK__
    EXPECT_EQ(field->GetValue(), "Super+A");  // the desktops' name of the key
#else
    EXPECT_EQ(field->GetValue(), "Win+A");
#endif
    frame->Destroy();
}

}  // namespace
