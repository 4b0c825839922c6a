// "Pictures" in the user's profile folder; an empty USERPROFILE counts as none, so the result
// never becomes "\Pictures" at the root of the current drive.
#include <vector>

#include <windows.h>

#include "platform/screen_capture.h"
#include "wide_text.h"

namespace platform {

std::optional<std::string> PicturesFolder() {
    const DWORD size = GetEnvironmentVariableW(L"USERPROFILE", nullptr, 0);
    if (size <= 1) return std::nullopt;
    std::vector<wchar_t> buffer(size);
    const DWORD n = GetEnvironmentVariableW(L"USERPROFILE", buffer.data(), size);
    if (n == 0 || n >= size) return std::nullopt;
    return win32::WideToUtf8(buffer.data(), n) + "\\Pictures";
}

}  // namespace platform
