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
