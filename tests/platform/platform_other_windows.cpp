// Hiding a real window of another process into a tray icon and restoring it, through the real
// window backend. The other process is the hidden_window_target helper.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/taskbar.h>
#include <wx/utils.h>

#include "child_process.h"
#include "gui_test.h"
#include "automation/rule_summary.h"
#include "core/wx_text.h"
#include "platform/other_windows.h"
#include "temp_dir.h"
#include "ui/main/hidden_window_manager.h"

#ifndef _WIN32
#include <gdk/gdkx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace {

// The helper process with its window; killed when the object goes.
class TargetWindow {
public:
    TargetWindow(const wxString& title, bool maximized)
        : handleFile_(dir_.File("handle.txt")), process_(Arguments(handleFile_, title, maximized)) {}

    // The helper's window handle once its window is on screen; 0 when it never came. Windows
    // can still refuse to open the file a moment after the helper's rename made it appear: it
    // is read again until a whole line has come.
    uint64_t WaitForHandle() {
        unsigned long long value = 0;
        if (!process_.Started()) return 0;
        guitest::PumpUntil([&] {
            if (!wxFileExists(handleFile_)) return false;
            wxLogNull quiet;  // a refused open is no error here
            wxFile in(handleFile_);
            wxString text;
            unsigned long long read = 0;
            if (!in.IsOpened() || !in.ReadAll(&text) || !text.EndsWith("\n") || !text.Trim().ToULongLong(&read))
                return false;
            value = read;
            return true;
        }, 20000);
        return value;
    }

    void Kill() { process_.Kill(); }

private:
    static std::vector<wxString> Arguments(const wxString& handleFile, const wxString& title, bool maximized) {
        std::vector<wxString> args = {TestProgramPath("hidden_window_target"), handleFile, title};
        if (maximized) args.push_back("--maximized");
        return args;
    }

    TempDir dir_;
    wxString handleFile_;
    ChildProcess process_;
};

struct Owner {
    Owner() : frame(new wxFrame(nullptr, wxID_ANY, "owner")) {}
    ~Owner() { frame->Destroy(); }
    wxFrame* frame;
};

const wxString kTitle = U("隐藏测试窗口");

// What a window manager does when a window is withdrawn: it forgets the window's state, so the
// wanted state must come back with the restore. (Without a window manager nobody else would.)
void ForgetStateAsWindowManagersDo(uint64_t h) {
#ifndef _WIN32
    Display* x = gdk_x11_get_default_xdisplay();
    XDeleteProperty(x, static_cast<Window>(h), XInternAtom(x, "_NET_WM_STATE", False));
    XSync(x, False);
#endif
}

}  // namespace

TEST(AppDlgHiddenWindow, HiddenIntoTrayIconAndRestoredByAClick) {
    TargetWindow target(kTitle, false);
    const uint64_t h = target.WaitForHandle();
    ASSERT_NE(h, 0u) << "the helper window did not come up";
    EXPECT_TRUE(platform::WindowExists(h));
    EXPECT_TRUE(platform::WindowIsVisible(h));
    EXPECT_EQ(WindowTitle(h), kTitle);
    // A rule's summary names the window by its present title.
    EXPECT_EQ(DescribeAction("hide_window_to_tray", {{"window", std::to_string(h)}}),
              "隐藏窗口到托盘：" + kTitle.utf8_string());
#ifdef _WIN32
    // Its own icon or its program's file icon; an icon of our own making either way.
    platform::WindowIconImage image;
    EXPECT_TRUE(platform::WindowIcon(h, 16, &image));
    EXPECT_EQ(image.rgba.size(), static_cast<size_t>(image.width * image.height * 4));
#endif

    Owner owner;
    HiddenWindowManager manager(owner.frame);
    ASSERT_TRUE(manager.HideWindow(h).Ok());
    EXPECT_TRUE(guitest::PumpUntil([&] { return !platform::WindowIsVisible(h); }));
    EXPECT_TRUE(platform::WindowExists(h));
    EXPECT_TRUE(manager.IsHidden(h));
    EXPECT_EQ(manager.TooltipOf(h), kTitle + U("\n点击恢复窗口"));
    EXPECT_TRUE(manager.HideWindow(h).Ok()) << "a second request for a hidden window is no error";
    EXPECT_EQ(manager.HiddenCount(), 1u);

    wxTaskBarIcon* icon = manager.TrayIconOf(h);
    ASSERT_NE(icon, nullptr);
    wxTaskBarIconEvent click(wxEVT_TASKBAR_LEFT_DOWN, icon);
    icon->ProcessEvent(click);
    EXPECT_TRUE(guitest::PumpUntil([&] { return !manager.IsHidden(h) && platform::WindowIsVisible(h); }));
    EXPECT_FALSE(platform::WindowIsMaximized(h));
    EXPECT_FALSE(platform::WindowIsMinimized(h));
}

TEST(AppDlgHiddenWindow, MaximizedWindowComesBackMaximized) {
    TargetWindow target(kTitle, true);
    const uint64_t h = target.WaitForHandle();
    ASSERT_NE(h, 0u);
    ASSERT_TRUE(guitest::PumpUntil([&] { return platform::WindowIsMaximized(h); }));

    Owner owner;
    {
        HiddenWindowManager manager(owner.frame);
        ASSERT_TRUE(manager.HideWindow(h).Ok());
        EXPECT_TRUE(guitest::PumpUntil([&] { return !platform::WindowIsVisible(h); }));
        ForgetStateAsWindowManagersDo(h);
        // The end of the manager (the program's exit) shows every window it still hides.
    }
    EXPECT_TRUE(guitest::PumpUntil([&] { return platform::WindowIsVisible(h); }));
    EXPECT_TRUE(platform::WindowIsMaximized(h));
}

TEST(AppDlgHiddenWindow, WindowThatVanishedLosesItsIconAtTheNextCheck) {
    TargetWindow target(kTitle, false);
    const uint64_t h = target.WaitForHandle();
    ASSERT_NE(h, 0u);

    Owner owner;
    HiddenWindowManager manager(owner.frame);
    ASSERT_TRUE(manager.HideWindow(h).Ok());
    target.Kill();
    EXPECT_TRUE(guitest::PumpUntil([&] { return !platform::WindowExists(h); }));
    EXPECT_TRUE(guitest::PumpUntil([&] { return manager.HiddenCount() == 0; }));
    EXPECT_EQ(DescribeAction("hide_window_to_tray", {{"window", std::to_string(h)}}), "隐藏窗口到托盘");
}

TEST(AppDlgHiddenWindow, HandlesThatNameNothingAreRefusedWithoutHarm) {
    Owner owner;
    HiddenWindowManager manager(owner.frame);
    for (uint64_t bogus : {uint64_t{0}, uint64_t{0x1FFFFFF0}, uint64_t{0xFFFFFFFFFFFFull}}) {
        SCOPED_TRACE(bogus);
        const auto result = manager.HideWindow(bogus);
        ASSERT_FALSE(result.Ok());
        EXPECT_EQ(result.ErrorText(), "所选窗口不存在或已关闭。");
        EXPECT_EQ(WindowTitle(bogus), "");
        EXPECT_TRUE(manager.WindowIcon(bogus).IsOk());
        platform::ShowAndActivateWindow(bogus, platform::WindowShowMode::Normal);
    }
    EXPECT_EQ(manager.HiddenCount(), 0u);
}

#ifndef _WIN32
namespace {
// Puts a _NET_WM_ICON property with exactly these 32-bit items on the window.
void SetIconProperty(uint64_t h, const std::vector<long>& items) {
    Display* x = gdk_x11_get_default_xdisplay();
    XChangeProperty(x, static_cast<Window>(h), XInternAtom(x, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(items.data()),
                    static_cast<int>(items.size()));
    XSync(x, False);
}

std::vector<long> IconEntry(long w, long h, long argb) {
    std::vector<long> items = {w, h};
    items.resize(2 + static_cast<size_t>(w * h), argb);
    return items;
}

std::vector<long> Concat(std::vector<long> a, const std::vector<long>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
}  // namespace

TEST(AppDlgHiddenWindow, WindowIconReadsOnlyWhatThePropertyHolds) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "icon");
    frame->Show();
    const uint64_t h = platform::NativeWindowHandle(frame->GetHandle());
    ASSERT_NE(h, 0u);
    const struct {
        const char* what;
        std::vector<long> items;
        int hint;
        int width;  // 0: no icon
    } cases[] = {
        {"nearest size at least the wanted one", Concat(IconEntry(32, 32, 0x80FF0000), IconEntry(16, 16, 0xFF00FF00)), 16, 16},
        {"else the largest", Concat(IconEntry(16, 16, 1), IconEntry(32, 32, 1)), 64, 32},
        {"an entry longer than the data ends the list", Concat(IconEntry(2, 2, 1), {100, 100, 1, 2, 3}), 16, 2},
        {"only a truncated entry", {100, 100, 1, 2, 3}, 16, 0},
        {"sizes that would overflow", {0x7FFFFFFF, 0x7FFFFFFF, 1}, 16, 0},
        {"a size above 1024", Concat({2000, 1}, std::vector<long>(2000, 1)), 16, 0},
        {"only a header", {4}, 16, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetIconProperty(h, c.items);
        platform::WindowIconImage image;
        const bool found = platform::WindowIcon(h, c.hint, &image);
        EXPECT_EQ(found, c.width != 0);
        if (found) {
            EXPECT_EQ(image.width, c.width);
            EXPECT_EQ(image.rgba.size(), static_cast<size_t>(image.width * image.height * 4));
        }
    }
    // Straight ARGB becomes RGBA.
    SetIconProperty(h, IconEntry(1, 1, 0x80112233));
    platform::WindowIconImage image;
    ASSERT_TRUE(platform::WindowIcon(h, 16, &image));
    EXPECT_EQ(image.rgba, (std::vector<uint8_t>{0x11, 0x22, 0x33, 0x80}));
    frame->Destroy();
}
#endif

namespace {

// What a window manager publishes on the root window: the managed windows, bottom to top.
// (Without one nobody else would, and the list would be empty.)
void PublishClientListAsWindowManagersDo(const std::vector<uint64_t>& bottomToTop) {
#ifndef _WIN32
    Display* x = gdk_x11_get_default_xdisplay();
    std::vector<long> ids(bottomToTop.begin(), bottomToTop.end());
    XChangeProperty(x, DefaultRootWindow(x), XInternAtom(x, "_NET_CLIENT_LIST_STACKING", False), XA_WINDOW, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(ids.data()), static_cast<int>(ids.size()));
    XSync(x, False);
#endif
}

void ForgetClientList() {
#ifndef _WIN32
    Display* x = gdk_x11_get_default_xdisplay();
    XDeleteProperty(x, DefaultRootWindow(x), XInternAtom(x, "_NET_CLIENT_LIST_STACKING", False));
    XSync(x, False);
#endif
}

}  // namespace

TEST(AppDlgHiddenWindow, WindowListHasOtherProgramsWindowsButNotOurOwn) {
    TargetWindow target(kTitle, false);
    const uint64_t h = target.WaitForHandle();
    ASSERT_NE(h, 0u);
    Owner owner;
    owner.frame->SetTitle("own window");
    owner.frame->Show();
    ASSERT_TRUE(guitest::PumpUntil([&] { return platform::NativeWindowHandle(owner.frame->GetHandle()) != 0; }));
    const uint64_t own = platform::NativeWindowHandle(owner.frame->GetHandle());
    PublishClientListAsWindowManagersDo({h, own});

    const std::vector<platform::WindowListEntry> listed = platform::ListOtherTopLevelWindows();
    ForgetClientList();
    bool foundTarget = false;
    for (const platform::WindowListEntry& entry : listed) {
        EXPECT_NE(entry.handle, own) << entry.label;
        EXPECT_FALSE(entry.label.empty());
        if (entry.handle == h) {
            foundTarget = true;
            // The title, then the program's file name.
            EXPECT_EQ(entry.label.rfind(kTitle.utf8_string() + "  ", 0), 0u) << entry.label;
            EXPECT_NE(entry.label.find("hidden_window_target"), std::string::npos) << entry.label;
        }
    }
    EXPECT_TRUE(foundTarget);
}
