// UTF-8 <-> UTF-16 for the Win32 backends: the platform layer speaks UTF-8, Windows speaks UTF-16.
#pragma once

#include <string>

#include <windows.h>

namespace platform::win32 {

inline std::wstring Utf8ToWide(const std::string& text) {
    if (text.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (n <= 0) return {};
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

inline std::string WideToUtf8(const wchar_t* text, size_t length) {
    if (!text || length == 0) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string narrow(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), narrow.data(), n, nullptr, nullptr);
    return narrow;
}

inline std::string WideToUtf8(const std::wstring& text) { return WideToUtf8(text.data(), text.size()); }

// A NUL-terminated buffer filled by an API; the text ends at the first NUL.
inline std::string WideBufferToUtf8(const wchar_t* buffer) {
    return buffer ? WideToUtf8(buffer, wcslen(buffer)) : std::string();
}

}  // namespace platform::win32
