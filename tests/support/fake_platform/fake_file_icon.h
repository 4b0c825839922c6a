// Fake system icons: scripted answers, and every request in order.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_icon.h"

namespace fake_platform {

struct FileIconFake {
    // Answers LoadShellFileIcon; unset: nothing found.
    std::function<platform::SystemIcon(const std::string& path)> shellIcon;
    // Answers LoadProgramIconResource; unset: no resource.
    std::function<platform::SystemIcon(int size)> programIcon;
    std::vector<std::string> shellIconPaths;
    std::vector<int> programIconSizes;
    std::vector<uint64_t> destroyedHandles;

    void Reset() { *this = FileIconFake{}; }
};

FileIconFake& FileIcons();

// A size by size icon of one opaque colour, as pixels.
platform::SystemIcon SolidIcon(int size, uint8_t r, uint8_t g, uint8_t b);

}  // namespace fake_platform
