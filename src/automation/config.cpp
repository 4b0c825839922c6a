/*
 * Reads typed values out of string maps, converts hotkeys and numbers to and from text, and builds
 * the field descriptions that declare parameters. The bool and integer readers both fetch their
 * text through GetConfigString. Integers and the two halves of a hotkey share one lenient parser
 * that ignores whatever follows the digits, while ParsePositiveUInt64 rejects any stray character.
 * The functions keep no state between calls, so they can be called in any order.
 */
#include "automation/config.h"

#include <limits>

namespace {

// The leading "-?[0-9]+" of the text as a 32-bit number; nothing when there is none or it does
// not fit.
std::optional<int32_t> LeadingInt32(const std::string& text) {
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) i = 1;
    const size_t firstDigit = i;
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Checking after each digit keeps the 64-bit value from overflowing on long input. The
        // bound is one above the 32-bit maximum because the sign is not applied yet: 2147483648
        // must pass here so that "-2147483648" can be read, and the range check below rejects it
        // without the minus.
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
    }
    // Text such as "abc" or a lone "-" has no digits and must not be read as 0.
    if (i == firstDigit) return std::nullopt;
    if (negative) value = -value;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(value);
}

}  // namespace

std::string GetConfigString(const ConfigMap& config, const std::string& key, const std::string& defaultValue) {
    const auto it = config.find(key);
    return it == config.end() ? defaultValue : it->second;
}

bool GetConfigBool(const ConfigMap& config, const std::string& key, bool defaultValue) {
    // The empty default makes a missing key and a stored empty value look alike, so both give
    // defaultValue.
    const std::string value = GetConfigString(config, key, std::string());
    if (value.empty()) return defaultValue;
    // Other non-empty text, such as "TRUE" or "2", is false even when defaultValue is true.
    return value == "1" || value == "true" || value == "yes" || value == "on";
}

int32_t GetConfigInt(const ConfigMap& config, const std::string& key, int32_t defaultValue) {
    const std::string value = GetConfigString(config, key, std::string());
    if (value.empty()) return defaultValue;
    return LeadingInt32(value).value_or(defaultValue);
}

std::optional<Hotkey> ParseHotkeyConfig(const std::string& text) {
    if (text.empty()) return std::nullopt;
    // Only the first comma separates. In "2,65,7" the key part is "65,7", which LeadingInt32 reads
    // as 65.
    const size_t comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    const std::string modifiers = text.substr(0, comma);
    const std::string key = text.substr(comma + 1);
    if (modifiers.empty() || key.empty()) return std::nullopt;
    const auto m = LeadingInt32(modifiers);
    const auto k = LeadingInt32(key);
    if (!m || !k) return std::nullopt;
    // Normalized before validation, so the check sees the same modifiers the caller gets;
    // formatting the result may therefore not give back the original text.
    const Hotkey hotkey{NormalizeModifiers(*m), *k};
    if (!ValidateHotkey(hotkey).empty()) return std::nullopt;
    return hotkey;
}

std::string FormatHotkeyConfig(const Hotkey& hotkey) {
    return IntToString(hotkey.modifiers) + "," + IntToString(hotkey.key);
}

std::string IntToString(int32_t value) { return std::to_string(value); }

std::optional<uint64_t> ParsePositiveUInt64(const std::string& text) {
    if (text.empty()) return std::nullopt;
    uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tested before multiplying, because unsigned overflow would wrap silently. With value
        // 1844674407370955161, digit 5 just reaches the 64-bit maximum and passes, while digit 6
        // lowers the bound to 1844674407370955160 and is refused.
        if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    if (value == 0) return std::nullopt;
    return value;
}

namespace {
ConfigField MakeField(const std::string& key, const std::string& label, ConfigFieldKind kind,
                      const std::string& defaultValue, const std::string& hint, bool required) {
    ConfigField field;
    field.key = key;
    field.label = label;
    field.kind = kind;
    field.default_value = defaultValue;
    field.hint = hint;
    field.required = required;
    return field;
}
}  // namespace

std::string HintOf(const ConfigField& field, const ConfigMap& values) {
    if (field.hint_choice.empty()) return field.hint;
    const auto chosen = values.find(field.hint_choice);
    for (const ConfigOption& option : field.hint_options) {
        // The choice field's own default is not consulted: when values lacks its key, no option
        // matches and the plain hint is used.
        if (chosen != values.end() && option.value == chosen->second) return option.label;
    }
    return field.hint;
}

ConfigField MakeTextField(const std::string& key, const std::string& label, const std::string& defaultValue,
                          const std::string& hint, bool required) {
    return MakeField(key, label, ConfigFieldKind::Text, defaultValue, hint, required);
}

ConfigField MakeMultilineField(const std::string& key, const std::string& label, const std::string& hint,
                               bool required) {
    return MakeField(key, label, ConfigFieldKind::MultilineText, std::string(), hint, required);
}

ConfigField MakeFileField(const std::string& key, const std::string& label, const std::string& hint, bool required) {
    return MakeField(key, label, ConfigFieldKind::File, std::string(), hint, required);
}

ConfigField MakeFolderField(const std::string& key, const std::string& label) {
    return MakeField(key, label, ConfigFieldKind::Folder, std::string(), std::string(), false);
}

ConfigField MakeChoiceField(const std::string& key, const std::string& label, std::vector<ConfigOption> options,
                            const std::string& defaultValue) {
    ConfigField field = MakeField(key, label, ConfigFieldKind::Choice, defaultValue, std::string(), true);
    field.options = std::move(options);
    return field;
}

ConfigField MakeNumberField(const std::string& key, const std::string& label, const std::string& defaultValue,
                            const std::string& hint) {
    return MakeField(key, label, ConfigFieldKind::Number, defaultValue, hint, false);
}

ConfigField MakeTimeField(const std::string& key, const std::string& label, const std::string& defaultValue,
                          const std::string& hint) {
    return MakeField(key, label, ConfigFieldKind::Time, defaultValue, hint, false);
}

bool SameFieldValues(const std::vector<ConfigField>& fields, const ConfigMap& a, const ConfigMap& b) {
    for (const ConfigField& field : fields) {
        // Values are compared as text, so "5" and "05" differ. With default "5", a missing key
        // equals a stored "5" but not a stored empty value.
        if (GetConfigString(a, field.key, field.default_value) != GetConfigString(b, field.key, field.default_value)) {
            return false;
        }
    }
    return true;
}
