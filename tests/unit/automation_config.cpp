/*
 * Pins down how configuration text becomes typed values and how values become text again. The
 * readers look up a key in one shared map and take a fallback, while the hotkey and
 * positive-number parsers work on bare text and answer nullopt when they refuse it. Formatters are
 * compared with exact text, and hotkeys are also parsed back. The last test covers the functions
 * that build ConfigField records.
 */
#include "automation/config.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// Shared by the three reader tests. The key "missing" must stay out of it, since they use it for
// the case of an absent key.
const ConfigMap kMap = {
    {"empty", ""},      {"yes", "yes"},       {"YES", "YES"},         {"zero", "0"},
    {"on", "on"},       {"true", "true"},     {"15min", "15min"},     {"neg", "-3"},
    {"blank", " 7"},    {"plus", "+7"},       {"abc", "abc"},         {"big", "2147483648"},
    {"min", "-2147483648"}, {"minus", "-"},
};

// A stored empty text wins over the fallback here, whereas the bool and int readers treat it like
// an absent key.
TEST(AutomationConfig, StringReaderKeepsStoredEmptyValues) {
    EXPECT_EQ(GetConfigString(kMap, "empty", "d"), "");
    EXPECT_EQ(GetConfigString(kMap, "missing", "d"), "d");
    EXPECT_EQ(GetConfigString(kMap, "neg", "d"), "-3");
}

TEST(AutomationConfig, BoolReader) {
    // Where the stored text decides, the fallback is the opposite of the expected result, so a
    // reader that merely returned it would fail. "empty" appears with both fallbacks because its
    // result must follow them.
    const struct {
        const char* key;
        bool fallback;
        bool expected;
    } cases[] = {
        {"yes", false, true},  {"YES", true, false},  {"zero", true, false}, {"on", false, true},
        {"true", false, true}, {"abc", true, false},  {"empty", true, true}, {"empty", false, false},
        {"missing", true, true},
    };
    for (const auto& c : cases) EXPECT_EQ(GetConfigBool(kMap, c.key, c.fallback), c.expected) << c.key;
}

TEST(AutomationConfig, IntReaderTakesTheLeadingNumber) {
    const struct {
        const char* key;
        int32_t expected;
    } cases[] = {
        {"15min", 15}, {"neg", -3},  {"blank", 42}, {"plus", 42},           {"abc", 42},
        {"big", 42},   {"empty", 42}, {"missing", 42}, {"min", INT32_MIN}, {"minus", 42},
    };
    // No stored text holds 42, so that result proves the fallback was used. "big" is one above
    // INT32_MAX and must fall back, not wrap to a negative number.
    for (const auto& c : cases) EXPECT_EQ(GetConfigInt(kMap, c.key, 42), c.expected) << c.key;
}

TEST(AutomationConfig, HotkeyText) {
    const struct {
        const char* text;
        std::optional<Hotkey> expected;
    } cases[] = {
        {"", std::nullopt},
        {"332", std::nullopt},
        {",32", std::nullopt},
        {"3,", std::nullopt},
        {"3,32", Hotkey{3, 32}},
        {"19,32", Hotkey{3, 32}},  // only the four modifier bits stay
        {"3, 32", std::nullopt},
        {"3,27", std::nullopt},   // Esc
        {"0,65", std::nullopt},   // a letter alone
        {"2,308", std::nullopt},  // a modifier key alone
        {"0,340", Hotkey{0, 340}},  // F1 may stand alone
        {"3,65x,1", Hotkey{3, 65}},  // text after the number is ignored, as in the number reader
        {"x3,65", std::nullopt},
        {"3,4294967361", std::nullopt},
    };
    // 19 is 16 + 2 + 1, and keeping the low four bits leaves 3. 4294967361 is 2^32 + 65, which
    // would pass as key 65 if it were cut to 32 bits.
    for (const auto& c : cases) EXPECT_EQ(ParseHotkeyConfig(c.text), c.expected) << c.text;

    EXPECT_EQ(FormatHotkeyConfig(Hotkey{3, 32}), "3,32");
    // Formatting neither masks nor checks the modifiers; that happens only in parsing.
    EXPECT_EQ(FormatHotkeyConfig(Hotkey{-1, 65}), "-1,65");
    // These modifiers lie within 0 to 15, so the parser's masking leaves them unchanged and the
    // round trip is exact.
    for (const Hotkey h : {Hotkey{3, 32}, Hotkey{15, 90}, Hotkey{0, 363}, Hotkey{8, 13}, Hotkey{4, 340}})
        EXPECT_EQ(ParseHotkeyConfig(FormatHotkeyConfig(h)), h) << FormatHotkeyConfig(h);
}

TEST(AutomationConfig, NumbersAsText) {
    EXPECT_EQ(IntToString(0), "0");
    EXPECT_EQ(IntToString(-17), "-17");
    // The magnitude of INT32_MIN does not fit in int32_t, so negating it in that type before
    // printing would overflow.
    EXPECT_EQ(IntToString(INT32_MIN), "-2147483648");

    const struct {
        const char* text;
        std::optional<uint64_t> expected;
    } cases[] = {
        {"18446744073709551615", UINT64_MAX},
        {"18446744073709551616", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"0", std::nullopt},
        {"00", std::nullopt},
        {"007", 7},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"12a", std::nullopt},
        {"0x1F", std::nullopt},
        {"", std::nullopt},
        {"1311768", 1311768},
    };
    // Zero is refused however it is written, yet leading zeros before a positive number are
    // accepted. The limit is exact: UINT64_MAX passes and the next number does not.
    for (const auto& c : cases) EXPECT_EQ(ParsePositiveUInt64(c.text), c.expected) << c.text;
}

TEST(AutomationConfig, MakersSetKindDefaultHintAndRequired) {
    const ConfigField choice = MakeChoiceField("k", "L", {{"a", "A"}, {"b", "B"}}, "b");
    EXPECT_EQ(choice.kind, ConfigFieldKind::Choice);
    EXPECT_TRUE(choice.required);
    EXPECT_EQ(choice.hint, "");
    EXPECT_EQ(choice.default_value, "b");
    // Stops the test here on a wrong size, because the next line indexes the second option.
    ASSERT_EQ(choice.options.size(), 2u);
    EXPECT_EQ(choice.options[1].label, "B");

    const ConfigField number = MakeNumberField("n", "N", "5", "h");
    EXPECT_EQ(number.kind, ConfigFieldKind::Number);
    EXPECT_FALSE(number.required);
    EXPECT_EQ(number.hint, "h");
    EXPECT_FALSE(MakeTimeField("t", "T", "09:00", "h").required);
    EXPECT_EQ(MakeTimeField("t", "T", "09:00", "h").kind, ConfigFieldKind::Time);

    const ConfigField folder = MakeFolderField("f", "F");
    EXPECT_EQ(folder.kind, ConfigFieldKind::Folder);
    EXPECT_FALSE(folder.required);
    EXPECT_EQ(folder.default_value, "");
    const ConfigField text = MakeTextField("x", "X", "d", "h", true);
    EXPECT_EQ(text.kind, ConfigFieldKind::Text);
    EXPECT_TRUE(text.required);
    EXPECT_EQ(text.default_value, "d");
    EXPECT_EQ(MakeMultilineField("m", "M", "h", false).kind, ConfigFieldKind::MultilineText);
    EXPECT_EQ(MakeFileField("p", "P", "h", true).kind, ConfigFieldKind::File);
    // Fixes the numeric values of the enumerators, so inserting or reordering kinds ahead of these
    // two fails here.
    EXPECT_EQ(static_cast<int>(ConfigFieldKind::Time), 9);
    EXPECT_EQ(static_cast<int>(ConfigFieldKind::Window), 5);
}

}  // namespace
