/*
 * The fallback is trimmed by the same rule as the system's message.
 */
#include "core/system_text.h"

#include <string>

#include "core/wx_text.h"
#include "platform/error_text.h"

wxString SystemTextOr(uint32_t code, const wxString& fallback, const char* trailing) {
    std::string text = platform::SystemMessage(code);
    if (text.empty()) text = fallback.utf8_string();
    const size_t end = text.find_last_not_of(trailing);
    // Text of nothing but trailing characters becomes empty; "Denied.\r\n" with trailing ".\r\n"
    // keeps 6 bytes.
    text.erase(end == std::string::npos ? 0 : end + 1);
    return U(text);
}
