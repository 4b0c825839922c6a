// Icons the system hands over: the shell's icon of a file or folder, and the program's own icon.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Either a native icon handle that the receiver now owns (a Windows HICON), or straight-alpha
// RGBA pixels, row by row, 4 bytes each. Empty when the system had nothing.
struct SystemIcon {
    uint64_t handle = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool Empty() const { return handle == 0 && rgba.empty(); }
};

// The shell's large icon (32 by 32 at 100 % scaling) for an existing file or folder; empty for
// an empty path, a path that does not exist or one the shell cannot describe.
SystemIcon LoadShellFileIcon(const std::string& pathUtf8);

// The program's icon at size by size pixels; empty when it cannot be loaded. Windows: the icon
// resource 101 of the executable, as a handle. Linux: the same artwork compiled in, as pixels.
SystemIcon LoadProgramIconResource(int size);

// Frees a native handle that the toolkit refused to take over.
void DestroySystemIcon(uint64_t handle);

}  // namespace platform
