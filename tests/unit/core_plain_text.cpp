// The shared forms of plain text: lower case for searching, well-formed UTF-8.
#include <cctype>
#include <cwctype>
#include <string>

#include <gtest/gtest.h>

#include "core/plain_text.h"
#include "core/wx_text.h"

// The search texts are lowered in UTF-8, as if each unit of the toolkit's string went through the
// C runtime's mapping; also for texts that are not UTF-8, whatever the toolkit makes of them.
TEST(PlainText, LowerTextInUtf8) {
    const std::string texts[] = {"Weekly REPORT 2026", "会议纪要 Alpha", "ÀÉÎ ß Ωmega ǅ", "😀 Emoji ÄÖ 𐐀", "",
                                 "bad \xC0\xAF overlong", "lone \x80", "cut \xE4\xBD", "surrogate \xED\xA0\x80",
                                 "big \xF5\x80\x80\x80", "past \xF4\x90\x80\x80", "A\xC3"};
    for (const std::string& text : texts) {
        std::wstring units = U(text).ToStdWstring();
        for (wchar_t& c : units) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
        EXPECT_EQ(LowerText(text), wxString(units).utf8_string()) << text;
    }
    EXPECT_EQ(LowerText("会议 ABC"), "会议 abc");

    // ASCII goes eight bytes at a time: every byte value, next to the letters' edges, at every
    // place in a word and beside a character that is not ASCII.
    std::string ascii;
    for (int c = 1; c < 0x80; ++c) ascii += static_cast<char>(c);
    std::string lowered = ascii;
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(LowerText(ascii), lowered);
    for (size_t at = 0; at <= 9; ++at) {
        EXPECT_EQ(LowerText(std::string(at, '@') + "AZ[`az{中" + std::string(9 - at, 'Q')),
                  std::string(at, '@') + "az[`az{中" + std::string(9 - at, 'q'))
            << at;
    }
}

// The toolkit's string in UTF-8 as the toolkit itself makes it; where it holds no whole Unicode
// (a lone surrogate), which the toolkit refuses whole, that unit alone becomes U+FFFD.
TEST(PlainText, Utf8TextAsTheToolkitMakesIt) {
    const std::wstring units[] = {L"", L"plain ascii text", L"会议纪要 Alpha ß Ω", L"😀 𐐀 emoji",
                                  std::wstring(L"nul\0inside", 11), std::wstring(3000, L'x') + L"尾"};
    for (const std::wstring& text : units) EXPECT_EQ(Utf8Text(wxString(text)), wxString(text).utf8_string());
    const auto withUnit = [](const wchar_t* before, wchar_t unit, const wchar_t* after) {
        std::wstring text = before;
        text.push_back(unit);
        return wxString(text + after);
    };
    EXPECT_EQ(Utf8Text(withUnit(L"a", static_cast<wchar_t>(0xD800), L"b")), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(Utf8Text(withUnit(L"会", static_cast<wchar_t>(0xDC00), L"")), "会\xEF\xBF\xBD");
    EXPECT_EQ(Utf8Text(withUnit(L"", static_cast<wchar_t>(0xDBFF), L"议")), "\xEF\xBF\xBD议");
    EXPECT_EQ(Utf8Text(U("会议 😀")), "会议 😀");
}

TEST(IsValidUtf8, RefusesMalformedSequences) {
    const struct {
        const char* name;
        std::string text;
        bool valid;
    } cases[] = {
        {"empty", "", true},
        {"ascii", "dir /b", true},
        {"chinese", "你好", true},
        {"four bytes", "\xF0\x9F\x98\x80", true},
        {"last code point", "\xF4\x8F\xBF\xBF", true},
        {"NUL", std::string("a\0b", 3), true},
        {"cut short", "\xE4\xBD", false},
        {"stray continuation", "a\x80", false},
        {"overlong slash", "\xC0\xAF", false},
        {"overlong three", "\xE0\x80\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
        {"byte FF", "\xFF", false},
        {"GBK", "\xC4\xE3\xBA\xC3", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.text), c.valid) << c.name;
}
