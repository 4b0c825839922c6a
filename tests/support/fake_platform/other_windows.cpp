/*
 * Plays the window manager over a map of pretend windows. Queries look a handle up and read its
 * entry, while hiding and showing record the call and then change the entry, so later queries and
 * the window list see the result.
 */
#include "fake_other_windows.h"

namespace fake_platform {

OtherWindowsScript& OtherWindows() {
    static OtherWindowsScript script;
    return script;
}

namespace {
// The pointer leads into the map itself, so a change through it lasts; null means that no window
// has this handle.
FakeWindow* Find(uint64_t window) {
    auto& windows = OtherWindows().windows;
    const auto it = windows.find(window);
    return it == windows.end() ? nullptr : &it->second;
}
}  // namespace

}  // namespace fake_platform

namespace platform {

using fake_platform::FakeWindow;
using fake_platform::Find;

bool WindowExists(uint64_t window) { return Find(window) != nullptr; }
bool WindowIsVisible(uint64_t window) { return Find(window) && Find(window)->visible; }
bool WindowIsMaximized(uint64_t window) { return Find(window) && Find(window)->maximized; }
bool WindowIsMinimized(uint64_t window) { return Find(window) && Find(window)->minimized; }
std::string WindowTitle(uint64_t window) { return Find(window) ? Find(window)->title : std::string(); }

bool HideWindowAsync(uint64_t window) {
    // Recorded before the checks, so attempts on a missing or refusing window are listed too.
    fake_platform::OtherWindows().hideCalls.push_back(window);
    FakeWindow* w = Find(window);
    if (!w || w->refuseHide) return false;
    w->visible = false;
    return true;
}

void ShowAndActivateWindow(uint64_t window, WindowShowMode mode) {
    fake_platform::OtherWindows().showCalls.emplace_back(window, mode);
    if (FakeWindow* w = Find(window)) {
        w->visible = true;
        w->minimized = false;
        if (mode == WindowShowMode::Maximized) w->maximized = true;
        // A mode other than these two leaves the maximized flag as it was.
        if (mode == WindowShowMode::Normal) w->maximized = false;
    }
}

bool WindowIcon(uint64_t window, int, WindowIconImage* out) {
    const FakeWindow* w = Find(window);
    // On false the caller's image is left untouched.
    if (!w || !w->icon || !out) return false;
    *out = *w->icon;
    return true;
}

uint64_t NativeWindowHandle(void* toolkitHandle) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(toolkitHandle));
}

std::vector<WindowListEntry> ListOtherTopLevelWindows() {
    std::vector<WindowListEntry> entries;
    // The map is sorted by handle, which gives the list a fixed order.
    for (const auto& [handle, w] : fake_platform::OtherWindows().windows)
        if (w.visible && !w.title.empty()) entries.push_back({handle, WindowListLabel(w.title, w.program)});
    return entries;
}

}  // namespace platform
