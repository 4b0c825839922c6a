// Configuration maps of automation rules (trigger and action parameters), their readers with
// defaults, the text forms of hotkeys and whole numbers they hold, and the parameter schemas by
// which triggers and actions declare what they read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/hotkey.h"
#include "store/automation_rule.h"  // ConfigMap

// The stored value when the key is present (also when it is empty), else the default.
std::string GetConfigString(const ConfigMap& config, const std::string& key, const std::string& defaultValue);
// An empty or missing value gives the default; otherwise exactly "1", "true", "yes" and "on" are true.
bool GetConfigBool(const ConfigMap& config, const std::string& key, bool defaultValue);
// The leading base-10 integer of the value ("15min" is 15); the default when the value is empty,
// does not begin with a number, or the number does not fit in 32 bits.
int32_t GetConfigInt(const ConfigMap& config, const std::string& key, int32_t defaultValue);

// "modifiers,key" as FormatHotkeyConfig writes it; nothing unless ValidateHotkey accepts it.
std::optional<Hotkey> ParseHotkeyConfig(const std::string& text);
std::string FormatHotkeyConfig(const Hotkey& hotkey);

std::string IntToString(int32_t value);
// A non-zero unsigned decimal number that fills the whole text and fits in 64 bits (window handles).
std::optional<uint64_t> ParsePositiveUInt64(const std::string& text);

// What a parameter's value means; the numbers are stored, so they never change.
enum class ConfigFieldKind : int32_t {
    Text = 0,
    MultilineText = 1,
    File = 2,
    Folder = 3,
    Choice = 4,
    Window = 5,
    Checkbox = 6,
    Number = 7,
    Hotkey = 8,
    Time = 9,
};

struct ConfigOption {
    std::string value;
    std::string label;
};

struct ConfigField {
    std::string key;
    std::string label;
    ConfigFieldKind kind = ConfigFieldKind::Text;
    std::string default_value;
    std::string hint;
    std::vector<ConfigOption> options;  // only for Choice
    bool required = false;
    // A hint that depends on the value of the choice field hint_choice: the label of the option
    // of hint_options with that value (hint when none has it).
    std::string hint_choice;
    std::vector<ConfigOption> hint_options;
};

// The hint field shows while the fields have values.
std::string HintOf(const ConfigField& field, const ConfigMap& values);

ConfigField MakeTextField(const std::string& key, const std::string& label, const std::string& defaultValue,
                          const std::string& hint, bool required);
ConfigField MakeMultilineField(const std::string& key, const std::string& label, const std::string& hint,
                               bool required);
ConfigField MakeFileField(const std::string& key, const std::string& label, const std::string& hint, bool required);
ConfigField MakeFolderField(const std::string& key, const std::string& label);
// Always required, without a hint.
ConfigField MakeChoiceField(const std::string& key, const std::string& label, std::vector<ConfigOption> options,
                            const std::string& defaultValue);
ConfigField MakeNumberField(const std::string& key, const std::string& label, const std::string& defaultValue,
                            const std::string& hint);
ConfigField MakeTimeField(const std::string& key, const std::string& label, const std::string& defaultValue,
                          const std::string& hint);

// Whether the two maps give each field the same value, a missing key counting as the field's
// default, as the parameter form fills it in. Keys no field declares are read by nothing and are
// not compared (the form drops them when it saves).
bool SameFieldValues(const std::vector<ConfigField>& fields, const ConfigMap& a, const ConfigMap& b);
