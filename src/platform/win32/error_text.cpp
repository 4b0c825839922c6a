/*
 * Turns an error code into text: fixed sentences for three of the program's own codes, the
 * system's message table for the rest.
 */
#include "platform/error_text.h"

#include <windows.h>

#include "wide_text.h"

namespace platform {

std::string SystemMessage(uint32_t code) {
    // Codes of our own that can arise here.
    if (code == kErrorRefusedInTestMode) return "测试模式下不执行此操作。";
    if (code == kErrorNoThread) return "无法创建线程。";
    if (code == kErrorCommandTooLong) return "命令超过 cmd 的长度上限（8191 个字符）。";
    wchar_t* buffer = nullptr;
    // Inserts such as %1 stay unfilled, since no arguments are passed for them.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
        0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    // A code the system has no message for gives length 0 and so an empty text.
    std::string text = length > 0 && buffer ? win32::WideToUtf8(buffer, length) : std::string();
    if (buffer) LocalFree(buffer);
    return text;
}

}  // namespace platform
