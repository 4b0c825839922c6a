#include "platform/text_field.h"

#include <cwchar>

#include <windows.h>

#include "platform/win32/wide_text.h"

namespace platform {

namespace {

// The toolkit's multi-line field is a plain edit control unless it was made rich, whose text
// the toolkit reads another way.
bool IsPlainMultiLineEdit(HWND window) {
    wchar_t name[64] = {};
    const int length = GetClassNameW(window, name, 64);
    if (length < 4) return false;
    for (int i = 0; i < length; ++i) name[i] = static_cast<wchar_t>(towlower(name[i]));
    // A versioned class is named "6.0.…!Edit".
    if (wcscmp(name + length - 4, L"edit") != 0 || wcsstr(name, L"rich") != nullptr) return false;
    return (GetWindowLongPtrW(window, GWL_STYLE) & ES_MULTILINE) != 0;
}

// An edit control of any kind: plain ("Edit", or versioned "6.0.…!Edit") or rich ("RichEdit20W",
// "RICHEDIT50W").
bool IsEditControl(HWND window) {
    wchar_t name[64] = {};
    const int length = GetClassNameW(window, name, 64);
    for (int i = 0; i < length; ++i) name[i] = static_cast<wchar_t>(towlower(name[i]));
    return wcsstr(name, L"edit") != nullptr;
}

}  // namespace

std::optional<std::string> MultiLineFieldText(uint64_t toolkitHandle) {
    HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(toolkitHandle));
    if (!window || !IsWindow(window) || !IsPlainMultiLineEdit(window)) return std::nullopt;
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(window, text.data(), length + 1);
    const size_t n = wcslen(text.c_str());
    // In place, as the toolkit turns the control's line ends into "\n": "\r\n", "\n" and a lone
    // "\r" are one each, so "\r\r\n" is two. A lone surrogate is left to the toolkit.
    size_t out = 0;
    bool afterCr = false;
    for (size_t i = 0; i < n; ++i) {
        const wchar_t c = text[i];
        if (c >= 0xD800 && c <= 0xDFFF) {
            const wchar_t low = i + 1 < n ? text[i + 1] : L'\0';
            if (c > 0xDBFF || low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            if (afterCr) text[out++] = L'\n';
            afterCr = false;
            text[out++] = c;
            text[out++] = low;
            ++i;
        } else if (c == L'\n') {
            text[out++] = L'\n';
            afterCr = false;
        } else if (c == L'\r') {
            if (afterCr) text[out++] = L'\n';
            afterCr = true;
        } else {
            if (afterCr) text[out++] = L'\n';
            afterCr = false;
            text[out++] = c;
        }
    }
    if (afterCr) text[out++] = L'\n';
    return win32::WideToUtf8(text.data(), out);
}

void ForgetFieldUndo(uint64_t toolkitHandle) {
    HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(toolkitHandle));
    if (!window || !IsWindow(window) || !IsEditControl(window)) return;
    SendMessageW(window, EM_EMPTYUNDOBUFFER, 0, 0);
}

}  // namespace platform
