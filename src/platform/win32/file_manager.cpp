// Opening a folder on Windows: the shell's default action for the folder, without the shell's own
// error dialogs. The path is the file parameter, never part of a command line.
#include "platform/file_manager.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/win32/wide_text.h"

namespace platform {

bool OpenFolderInFileManager(const std::string& folder) {
    std::wstring path = win32::Utf8ToWide(folder);
    if (path.empty()) return false;
    // "C:" alone names the drive's current folder, not its root.
    if (path.size() == 2 && path[1] == L':') path += L'\\';
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;

    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.lpVerb = nullptr;
    info.lpFile = path.c_str();
    info.lpParameters = nullptr;
    info.nShow = SW_SHOWDEFAULT;
    return ShellExecuteExW(&info) != FALSE;
}

}  // namespace platform
