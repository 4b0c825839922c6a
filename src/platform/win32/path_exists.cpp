#include "platform/path_exists.h"

#include <windows.h>

#include "wide_text.h"

namespace platform {

bool FileOrFolderExists(const std::string& path) {
    std::wstring wide = win32::Utf8ToWide(path);
    if (wide.empty()) return false;
    if (GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    // The system finds no folder written "C:\dir\": look again without the separators at the end,
    // but keep the one of a drive root ("C:\") or of a lone "\". A file so written stays missing.
    const size_t written = wide.size();
    while (wide.size() > 1 && (wide.back() == L'\\' || wide.back() == L'/') && !(wide.size() == 3 && wide[1] == L':'))
        wide.pop_back();
    if (wide.size() == written) return false;
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace platform
