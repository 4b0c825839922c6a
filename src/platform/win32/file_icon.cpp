// Shell file icons and the program's icon resource, as native handles the toolkit takes over.
#include "platform/file_icon.h"

#include <windows.h>
#include <shellapi.h>

#include <wx/string.h>

namespace platform {

namespace {
constexpr int kProgramIconResource = 101;
}

SystemIcon LoadShellFileIcon(const std::string& pathUtf8) {
    SystemIcon icon;
    if (pathUtf8.empty()) return icon;
    const std::wstring path = wxString::FromUTF8(pathUtf8).ToStdWstring();
    SHFILEINFOW info{};
    // The large icon alone; no attribute-only lookup, so a missing path fails.
    if (!SHGetFileInfoW(path.c_str(), 0, &info, sizeof(info), SHGFI_ICON) || !info.hIcon) {
        return icon;
    }
    icon.handle = reinterpret_cast<uint64_t>(info.hIcon);
    return icon;
}

SystemIcon LoadProgramIconResource(int size) {
    SystemIcon icon;
    HANDLE h = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kProgramIconResource),
                          IMAGE_ICON, size, size, LR_DEFAULTCOLOR);
    if (h) {
        icon.handle = reinterpret_cast<uint64_t>(h);
        icon.width = size;
        icon.height = size;
    }
    return icon;
}

void DestroySystemIcon(uint64_t handle) {
    if (handle) DestroyIcon(reinterpret_cast<HICON>(handle));
}

}  // namespace platform
