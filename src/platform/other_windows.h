// Other programs' top-level windows: looking at them, hiding them and showing them again.
// A window is named by its native handle as an unsigned 64-bit number (an HWND on Windows, an X11
// window id on Linux). Handles come from outside (rule configurations), so every function copes
// with a handle that names nothing, or no longer does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

bool WindowExists(uint64_t window);
// A minimized window counts as visible; a hidden (withdrawn) one does not.
bool WindowIsVisible(uint64_t window);
bool WindowIsMaximized(uint64_t window);
bool WindowIsMinimized(uint64_t window);
// The window's title in UTF-8; empty when it has none or cannot be read.
std::string WindowTitle(uint64_t window);

// Hides the window without waiting for its program. False when the request could not be made.
bool HideWindowAsync(uint64_t window);

enum class WindowShowMode { Restore, Maximized, Normal };
// Shows the window in the given way, then brings it to the top and to the foreground.
void ShowAndActivateWindow(uint64_t window, WindowShowMode mode);

// An icon as straight (not premultiplied) RGBA rows, top row first.
struct WindowIconImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};
// The window's own icon, or else (where the system can tell) its program's file icon; false
// when none is found.
// sizeHint is the wanted edge length in pixels where the window offers several sizes.
bool WindowIcon(uint64_t window, int sizeHint, WindowIconImage* out);

// The native handle of one of this program's own top-level windows, given the toolkit's handle
// (wxWindow::GetHandle()); 0 when it has none yet.
uint64_t NativeWindowHandle(void* toolkitHandle);

// A top-level window of another program as a window picker lists it.
struct WindowListEntry {
    uint64_t handle = 0;
    std::string label;  // the title, and the program's file name after it when known
};

// The title followed by "  —  " and the program's file name, or the title alone without one.
inline std::string WindowListLabel(const std::string& title, const std::string& program) {
    return program.empty() ? title : title + "  —  " + program;
}

// The visible, titled top-level windows of other programs that a user switches between (no tool
// or owned windows, no desktop or taskbar), topmost first; empty where the system can't tell.
std::vector<WindowListEntry> ListOtherTopLevelWindows();

}  // namespace platform
