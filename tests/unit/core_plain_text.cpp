// The shared forms of plain text: lower case for searching.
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
}

// The toolkit's string in UTF-8 as the toolkit itself makes it, also where it holds no whole
// Unicode (a lone surrogate, which it may refuse).
TEST(PlainText, Utf8TextAsTheToolkitMakesIt) {
    const std::wstring units[] = {L"", L"plain ascii text", L"会议纪要 Alpha ß Ω", L"😀 𐐀 emoji",
                                  std::wstring(L"nul\0inside", 11), std::wstring(3000, L'x') + L"尾"};
    for (const std::wstring& text : units) EXPECT_EQ(Utf8Text(wxString(text)), wxString(text).utf8_string());
    std::wstring lone = L"a";
    lone.push_back(static_cast<wchar_t>(0xD800));
    lone += L"b";
    EXPECT_EQ(Utf8Text(wxString(lone)), wxString(lone).utf8_string());
    EXPECT_EQ(Utf8Text(U("会议 😀")), "会议 😀");
}
