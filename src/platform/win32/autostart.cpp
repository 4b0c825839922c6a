// Windows start with the session: a REG_SZ value under HKCU\...\Run.
#include "platform/autostart.h"

#include <windows.h>

#include "wide_text.h"

namespace platform {
namespace {

constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// The Run key, created when missing, with the rights to query and set values.
LONG OpenRunKey(HKEY* key) {
    return RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                           KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, key, nullptr);
}

}  // namespace

bool ReadAutostartEntry(const std::string& name, std::string* command) {
    // Plain strings only, and unexpanded: an expandable value is not ours and reads as off.
    wchar_t buffer[2048];
    DWORD size = sizeof buffer;
    const LONG status = RegGetValueW(HKEY_CURRENT_USER, kRunKey, win32::Utf8ToWide(name).c_str(),
                                     RRF_RT_REG_SZ | RRF_NOEXPAND, nullptr, buffer, &size);
    if (status != ERROR_SUCCESS) return false;
    if (command) {
        size_t length = size / sizeof(wchar_t);
        while (length > 0 && buffer[length - 1] == L'\0') --length;
        *command = win32::WideToUtf8(buffer, length);
    }
    return true;
}

uint32_t WriteAutostartEntry(const std::string& name, const std::string& command) {
    HKEY key = nullptr;
    LONG status = OpenRunKey(&key);
    if (status != ERROR_SUCCESS) return static_cast<uint32_t>(status);
    const std::wstring data = win32::Utf8ToWide(command);
    status = RegSetValueExW(key, win32::Utf8ToWide(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                            static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return static_cast<uint32_t>(status);
}

uint32_t DeleteAutostartEntry(const std::string& name) {
    HKEY key = nullptr;
    LONG status = OpenRunKey(&key);
    if (status != ERROR_SUCCESS) return static_cast<uint32_t>(status);
    status = RegDeleteValueW(key, win32::Utf8ToWide(name).c_str());
    RegCloseKey(key);
    if (status == ERROR_FILE_NOT_FOUND) status = ERROR_SUCCESS;
    return static_cast<uint32_t>(status);
}

}  // namespace platform
