/*
 * Stands in for the system's icon loaders. Each load is first written to one shared record, then
 * answered by the callback a test put there, or by an empty icon when there is none.
 */
#include "fake_file_icon.h"

namespace fake_platform {

FileIconFake& FileIcons() {
    static FileIconFake fake;
    return fake;
}

platform::SystemIcon SolidIcon(int size, uint8_t r, uint8_t g, uint8_t b) {
    platform::SystemIcon icon;
    icon.width = icon.height = size;
    // The cast comes first so that the byte count is multiplied as size_t, not int: a size of 2
    // reserves 16 bytes, four for each pixel.
    icon.rgba.reserve(static_cast<size_t>(size) * size * 4);
    for (int i = 0; i < size * size; ++i) icon.rgba.insert(icon.rgba.end(), {r, g, b, 255});
    return icon;
}

}  // namespace fake_platform

namespace platform {

SystemIcon LoadShellFileIcon(const std::string& pathUtf8) {
    auto& fake = fake_platform::FileIcons();
    fake.shellIconPaths.push_back(pathUtf8);
    return fake.shellIcon ? fake.shellIcon(pathUtf8) : SystemIcon{};
}

SystemIcon LoadProgramIconResource(int size) {
    auto& fake = fake_platform::FileIcons();
    fake.programIconSizes.push_back(size);
    return fake.programIcon ? fake.programIcon(size) : SystemIcon{};
}

void DestroySystemIcon(uint64_t handle) { fake_platform::FileIcons().destroyedHandles.push_back(handle); }

}  // namespace platform
