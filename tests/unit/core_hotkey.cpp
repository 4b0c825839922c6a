/*
 * Pins down how a hotkey, a set of modifier bits with a key code, is turned into text, accepted or
 * refused, and sorted into key classes. The tables use literal numbers, so a shifted key code
 * fails here just as a changed wording does. The functions are called directly, without a window.
 * The logo key's name comes from a fake whose state the tests share, and the test that changes it
 * puts it back.
 */
#include "core/hotkey.h"
#include "core/wx_text.h"
#include "fake_platform/fake_system_name.h"

#include <gtest/gtest.h>

namespace {

// The bits are 1 for Alt, 2 for Ctrl, 4 for Shift and 8 for the logo key, but the text puts Ctrl
// first: 10 is 2 + 8, so {10, 9} reads Ctrl+Win+Tab. Unknown bits such as 16 are dropped, 97 is
// shown as the capital A, and a code without a name appears as Key(n).
TEST(Hotkey, TextNamesModifiersInFixedOrderThenTheKey) {
    const struct {
        Hotkey hotkey;
        const char* text;
    } cases[] = {
        {{3, 32}, "Ctrl+Alt+Space"},
        {{3, 78}, "Ctrl+Alt+N"},
        {{15, 65}, "Ctrl+Alt+Shift+Win+A"},
        {{10, 9}, "Ctrl+Win+Tab"},
        {{5, 8}, "Alt+Shift+Backspace"},
        {{2, 97}, "Ctrl+A"},
        {{4, 330}, "Shift+Num6"},
        {{0, 324}, "Num0"},
        {{1, 363}, "Alt+F24"},
        {{0, 340}, "F1"},
        {{2, 389}, "Ctrl+Key(389)"},
        {{0, 336}, "Key(336)"},
        {{1, 307}, "Alt+Key(307)"},
        {{16, 65}, "A"},
        {{2, -5}, "Ctrl+Key(-5)"},
        {{0, 126}, "~"},
        {{0, 122}, "Z"},
        {{0, 123}, "{"},
        {{0, 366}, "PageUp"},
        {{0, 367}, "PageDown"},
        {{0, 387}, "Num*"},
        {{0, 392}, "Num/"},
        {{0, 335}, "+"},
        {{0, 127}, "Delete"},
        {{0, 27}, "Esc"},
        {{0, 13}, "Enter"},
        {{0, 316}, "Right"},
        {{0, 322}, "Insert"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HotkeyToText(c.hotkey).utf8_string(), c.text)
            << "{" << c.hotkey.modifiers << ", " << c.hotkey.key << "}";
    }
    // Key 0 means no hotkey is set, whatever the modifiers say.
    EXPECT_EQ(HotkeyToText({15, 0}), U("未设置"));
}

// The logo key is named as the system names it: Super on the Linux desktops.
TEST(Hotkey, TheLogoKeyHasTheSystemsName) {
    fake_platform::Names().logoKeyName = "Super";
    EXPECT_EQ(HotkeyToText({10, 9}).utf8_string(), "Ctrl+Super+Tab");
    EXPECT_EQ(ValidateHotkey({0, 65}).utf8_string(),
              "请至少包含 Ctrl、Alt、Shift 或 Super 修饰键（F1-F24 可以单独使用）。");
    // The fake outlives this test, and others here expect "Win". The checks above are EXPECT and
    // not ASSERT, so this line is reached even when they fail.
    fake_platform::Names() = {};
}

// The order of the checks shows where several reasons fit: key 0 comes first, then a bare modifier
// key, then Esc, then the missing modifier. {0, 27} also lacks a modifier, yet gets the Esc
// message.
TEST(Hotkey, ValidationRefusesWithTheFirstReasonThatApplies) {
    const char* const none = "";
    const char* const pressKeys = "请按下快捷键组合。";
    const char* const onlyModifiers = "快捷键不能只包含修饰键。";
    const char* const esc = "Esc 用于取消输入，不能设置为快捷键。";
    const char* const needModifier = "请至少包含 Ctrl、Alt、Shift 或 Win 修饰键（F1-F24 可以单独使用）。";
    const struct {
        Hotkey hotkey;
        const char* message;
    } cases[] = {
        {{3, 32}, none},
        {{3, 78}, none},
        {{0, 340}, none},
        {{0, 363}, none},
        {{2, 8}, none},
        {{2, 310}, none},
        {{1, 32}, none},
        {{15, 0}, pressKeys},
        {{0, 0}, pressKeys},
        {{1, 307}, onlyModifiers},
        {{0, 393}, onlyModifiers},
        {{2, 395}, onlyModifiers},
        {{2, 27}, esc},
        {{0, 27}, esc},
        {{0, 65}, needModifier},
        {{16, 65}, needModifier},
        {{0, 364}, needModifier},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ValidateHotkey(c.hotkey).utf8_string(), c.message)
            << "{" << c.hotkey.modifiers << ", " << c.hotkey.key << "}";
    }
}

TEST(Hotkey, KeyClassesAndModifierMask) {
    EXPECT_EQ(NormalizeModifiers(16), 0);
    // Just the low four bits are kept, so the sign does not matter: -1 has every bit set and gives
    // 15.
    EXPECT_EQ(NormalizeModifiers(0x7FFFFFFF), 15);
    EXPECT_EQ(NormalizeModifiers(-1), 15);
    // F1 to F24 are the 24 codes from 340 to 363, tested on both sides of each end.
    EXPECT_FALSE(IsFunctionKey(339));
    EXPECT_TRUE(IsFunctionKey(340));
    EXPECT_TRUE(IsFunctionKey(363));
    EXPECT_FALSE(IsFunctionKey(364));
    for (int key : {306, 307, 308, 393, 394, 395}) EXPECT_TRUE(IsModifierKey(key)) << key;
    for (int key : {305, 309, 392, 396}) EXPECT_FALSE(IsModifierKey(key)) << key;
}

}  // namespace
