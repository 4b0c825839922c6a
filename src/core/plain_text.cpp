#include "core/plain_text.h"

#include <cstdint>
#include <cstring>
#include <cwctype>

#include "core/wx_text.h"

wxString OneLine(const wxString& text) {
    wxString line = text;
    for (auto it = line.begin(); it != line.end(); ++it) {
        const wxUniChar c = *it;
        if (c == '\r' || c == '\n' || c == '\t') *it = ' ';
    }
    return line;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Utf8Text(const wxString& text) {
    const wchar_t* units = text.wc_str();
    const size_t n = text.length();
    // The character at units[i], with i moved past it; a lone surrogate or a value past Unicode
    // becomes U+FFFD, where the toolkit's own conversion would give up on the whole text.
    const auto next = [&](size_t& i) -> char32_t {
        const auto c = static_cast<char32_t>(units[i++]);
        if (c < 0xD800 || (c > 0xDFFF && c <= 0x10FFFF)) return c;
        if (sizeof(wchar_t) == 2 && c <= 0xDBFF && i < n) {
            const auto low = static_cast<char32_t>(units[i]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                ++i;
                return 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            }
        }
        return 0xFFFD;
    };
    // The first pass counts the bytes, so that the second writes them without growing the string.
    size_t bytes = 0;
    for (size_t i = 0; i < n;) {
        const char32_t c = next(i);
        bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    }
    std::string out;
    out.reserve(bytes);
    for (size_t i = 0; i < n;) AppendUtf8(out, next(i));
    return out;
}

size_t DecodeUtf8(const std::string& text, size_t i, char32_t& cp) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    cp = c & (0x7F >> length);
    bool valid = c >= 0xC2 && c <= 0xF4 && i + length <= text.size();
    for (size_t k = 1; valid && k < length; ++k) {
        const auto d = static_cast<unsigned char>(text[i + k]);
        valid = (d & 0xC0) == 0x80;
        cp = (cp << 6) | (d & 0x3F);
    }
    if (!valid || (length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}

bool IsValidUtf8(const std::string& text) {
    char32_t cp = 0;
    for (size_t i = 0, length = 0; i < text.size(); i += length) {
        length = DecodeUtf8(text, i, cp);
        if (length == 0) return false;
    }
    return true;
}

namespace {

// A code point past 16 bits is a surrogate pair where wchar_t has 16 bits, and the mapping
// leaves surrogates as they are.
char32_t LowerCodePoint(char32_t cp) {
    if (sizeof(wchar_t) == 2 && cp >= 0x10000) return cp;
    return static_cast<char32_t>(std::towlower(static_cast<wint_t>(cp)));
}

// The slow way, through the toolkit's string unit by unit.
std::string LowerThroughToolkit(const std::string& text) {
    std::wstring units = U(text).ToStdWstring();
    for (wchar_t& c : units) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return wxString(units).utf8_string();
}

}  // namespace

bool AppendLowerText(const std::string& text, size_t from, size_t to, std::string& out) {
    out.reserve(out.size() + (to - from));
    const size_t n = to;
    for (size_t i = from; i < n;) {
        // A run of ASCII is lowered eight bytes at a time, without the library call: a note can
        // hold a megabyte of it.
        constexpr uint64_t kHighBits = 0x8080808080808080ULL;
        const auto word = [&](size_t at) {
            uint64_t w = 0;
            std::memcpy(&w, text.data() + at, 8);
            return w;
        };
        size_t end = i;
        while (end + 8 <= n && (word(end) & kHighBits) == 0) end += 8;
        while (end < n && static_cast<unsigned char>(text[end]) < 0x80) ++end;
        if (end > i) {
            const size_t at = out.size();
            out.resize(at + (end - i));
            char* put = out.data() + at;
            for (; i + 8 <= end; i += 8, put += 8) {
                // In each byte below 0x80, adding 0x3F sets the high bit from 'A' on and adding
                // 0x25 from past 'Z' on, with no carry into the next byte.
                uint64_t w = word(i);
                const uint64_t upper = (w + 0x3F3F3F3F3F3F3F3FULL) & ~(w + 0x2525252525252525ULL) & kHighBits;
                w |= upper >> 2;
                std::memcpy(put, &w, 8);
            }
            for (; i < end; ++i, ++put) {
                const char c = text[i];
                *put = c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
            }
            if (i == n) break;
        }
        char32_t cp = 0;
        const size_t length = DecodeUtf8(text, i, cp);
        if (length == 0) return false;
        AppendUtf8(out, LowerCodePoint(cp));
        i += length;
    }
    return true;
}

std::string LowerText(const std::string& text) {
    std::string out;
    // What the toolkit makes of a text that is not UTF-8 is left to it.
    if (!AppendLowerText(text, 0, text.size(), out)) return LowerThroughToolkit(text);
    return out;
}
