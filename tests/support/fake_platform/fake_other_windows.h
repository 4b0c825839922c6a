// Pretend windows of other programs. A handle that is not in `windows` names nothing. Hiding and
// showing change the pretend state the way the window manager would, and are recorded. The window
// list holds the visible, titled windows in handle order.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/other_windows.h"

namespace fake_platform {

struct FakeWindow {
    bool visible = true;
    bool maximized = false;
    bool minimized = false;
    bool refuseHide = false;
    std::string title;
    std::string program;  // the file name the window picker shows after the title
    std::optional<platform::WindowIconImage> icon;
};

struct OtherWindowsScript {
    std::map<uint64_t, FakeWindow> windows;
    std::vector<uint64_t> hideCalls;
    std::vector<std::pair<uint64_t, platform::WindowShowMode>> showCalls;

    void Reset() { *this = OtherWindowsScript(); }
};

OtherWindowsScript& OtherWindows();

}  // namespace fake_platform
