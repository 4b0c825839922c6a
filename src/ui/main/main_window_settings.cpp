/*
 * Turns the stored settings texts into checked values and writes values back as text. The free
 * functions hold the parsing and the defaults and need no repository; the class methods fetch a
 * text by key and hand it to them. Nearly all integers go through ParseSettingInt, which demands a
 * whole, in-range number, while the settings tab accepts a leading one. A missing key is read as
 * an empty text and so takes the same path as an unparsable value.
 */
#include "ui/main/main_window_settings.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "store/settings_repository.h"

namespace {

// Written out instead of using isspace, which depends on the locale and is undefined for negative
// char values.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads blanks, a sign and digits from text at pos; returns the number of digits read and the
// value clamped to the 64-bit range (enough to tell a 32-bit overflow).
size_t ReadSignedDigits(const std::string& text, size_t& pos, int64_t& value) {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    bool negative = false;
    // At most one sign is taken: "+-5" stops at the second one and yields no digits.
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    size_t digits = 0;
    int64_t magnitude = 0;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos, ++digits) {
        // Once another digit could overflow, digits are still counted but no longer added. The
        // value is then already far outside 32 bits, so the callers' range checks still come out
        // right, and the negation below cannot overflow.
        if (magnitude <= (INT64_MAX - 9) / 10) magnitude = magnitude * 10 + (text[pos] - '0');
    }
    value = negative ? -magnitude : magnitude;
    return digits;
}

}  // namespace

bool ParseSettingInt(const std::string& text, int& value) {
    size_t pos = 0;
    int64_t parsed = 0;
    // pos must have reached the end: for "12abc" it stops at 2 of 5, so the text is refused. value
    // is not touched on failure.
    if (ReadSignedDigits(text, pos, parsed) == 0 || pos != text.size()) return false;
    // Compared in 64 bits before the cast, so "2147483648" is refused instead of wrapping to a
    // negative number.
    if (parsed < INT_MIN || parsed > INT_MAX) return false;
    value = static_cast<int>(parsed);
    return true;
}

// Takes what it can instead of refusing: "3abc" gives 3, and "9999999999" is clamped to
// 2147483647.
int LeadingSettingInt(const std::string& text) {
    size_t pos = 0;
    int64_t parsed = 0;
    if (ReadSignedDigits(text, pos, parsed) == 0) return 0;
    return static_cast<int>(std::clamp<int64_t>(parsed, INT_MIN, INT_MAX));
}

// A size out of range is not moved to the nearest limit: "96" gives 96, while "20" and "200" both
// give 64.
int TileSizeFromSetting(const std::string& text) {
    int size = 0;
    return ParseSettingInt(text, size) && size >= 32 && size <= 180 ? size : 64;
}

bool DoubleClickFromSetting(const std::string& text) { return text != "single"; }

// The 0 stands for no category, the same value that MainFrame::LoadCategories sets when the
// selected one has gone.
int64_t LastCategoryFromSetting(const std::string& text) {
    int id = 0;
    return ParseSettingInt(text, id) && id > 0 ? id : 0;
}

// Starts from the fallback and replaces each half that parses. With a fallback of {3, 78}, the
// texts "2" and "x" give the candidate {2, 78}.
Hotkey HotkeyFromSettingTexts(const std::string& modifiers, const std::string& key, const Hotkey& fallback) {
    Hotkey candidate = fallback;
    int value = 0;
    if (ParseSettingInt(modifiers, value)) candidate.modifiers = value;
    if (ParseSettingInt(key, value)) candidate.key = value;
    candidate.modifiers = NormalizeModifiers(candidate.modifiers);
    // The check needs the masked modifiers, so it comes last. An empty message from ValidateHotkey
    // means usable; otherwise the whole fallback is returned, not the mixture.
    return ValidateHotkey(candidate).empty() ? candidate : fallback;
}

bool MainWindowSettings::ReadIntSetting(const std::string& key, int& value) const {
    return ParseSettingInt(repository.Get(key, ""), value);
}

int MainWindowSettings::LoadTileSize() const { return TileSizeFromSetting(repository.Get(setting_key::kTileSize, "")); }

bool MainWindowSettings::LoadLaunchMode() const {
    return DoubleClickFromSetting(repository.Get(setting_key::kLaunchMode, ""));
}

int64_t MainWindowSettings::LoadLastCategoryId() const {
    return LastCategoryFromSetting(repository.Get(setting_key::kLastCategoryId, ""));
}

std::string MainWindowSettings::LoadLastWorkspace() const { return repository.Get(setting_key::kLastWorkspace, ""); }

int MainWindowSettings::LoadSettingsTab() const {
    return LeadingSettingInt(repository.Get(setting_key::kSettingsTab, ""));
}

std::optional<wxRect> MainWindowSettings::LoadWindowRect() const {
    int x = 0, y = 0, width = 0, height = 0;
    // One missing or unparsable value drops the whole rectangle. x and y may be negative, as on a
    // display to the left of or above the primary one.
    if (ReadIntSetting(setting_key::kWindowX, x) && ReadIntSetting(setting_key::kWindowY, y) &&
        ReadIntSetting(setting_key::kWindowWidth, width) && ReadIntSetting(setting_key::kWindowHeight, height) &&
        width > 0 && height > 0) {
        return wxRect(x, y, width, height);
    }
    return std::nullopt;
}

Hotkey MainWindowSettings::LoadShowWindowHotkey() const {
    // Only an empty text brings in the older key. One that is present but does not parse goes on
    // to HotkeyFromSettingTexts, which uses the default for that half.
    std::string modifiers = repository.Get(setting_key::kShowWindowHotkeyModifiers, "");
    std::string key = repository.Get(setting_key::kShowWindowHotkeyKey, "");
    // The keys of earlier versions stand in, each on its own, for a missing or empty value.
    if (modifiers.empty()) modifiers = repository.Get(setting_key::kPaletteHotkeyModifiers, "");
    if (key.empty()) key = repository.Get(setting_key::kPaletteHotkeyKey, "");
    return HotkeyFromSettingTexts(modifiers, key, kDefaultShowWindowHotkey);
}

Hotkey MainWindowSettings::LoadNotesHotkey() const {
    return HotkeyFromSettingTexts(repository.Get(setting_key::kNotesHotkeyModifiers, ""),
                                  repository.Get(setting_key::kNotesHotkeyKey, ""), kDefaultNotesHotkey);
}

// Four separate writes whose results are dropped, unlike SaveWindowHotkeys, which hands over its
// values in one call.
void MainWindowSettings::SaveWindowRect(const wxRect& rect) {
    repository.Set(setting_key::kWindowX, std::to_string(rect.x));
    repository.Set(setting_key::kWindowY, std::to_string(rect.y));
    repository.Set(setting_key::kWindowWidth, std::to_string(rect.width));
    repository.Set(setting_key::kWindowHeight, std::to_string(rect.height));
}

void MainWindowSettings::SaveLastWorkspace(const std::string& key) { repository.Set(setting_key::kLastWorkspace, key); }

void MainWindowSettings::SaveLastCategoryId(int64_t id) {
    repository.Set(setting_key::kLastCategoryId, std::to_string(id));
}

void MainWindowSettings::SaveSettingsTab(int tab) { repository.Set(setting_key::kSettingsTab, std::to_string(tab)); }

// The range is not checked here but on reading: a saved 20 would load as 64.
Status MainWindowSettings::SaveTileSize(int size) {
    return repository.Set(setting_key::kTileSize, std::to_string(size));
}

Status MainWindowSettings::SaveLaunchMode(bool doubleClick) {
    // "single" must match the word DoubleClickFromSetting compares with; any other text is read as
    // a double click.
    return repository.Set(setting_key::kLaunchMode, doubleClick ? "double" : "single");
}

// The older show-window keys are left alone. They no longer matter after this, since
// LoadShowWindowHotkey prefers the non-empty texts written here.
Status MainWindowSettings::SaveWindowHotkeys(const Hotkey& showWindow, const Hotkey& notes) {
    return repository.SetAll({
        {setting_key::kShowWindowHotkeyModifiers, std::to_string(showWindow.modifiers)},
        {setting_key::kShowWindowHotkeyKey, std::to_string(showWindow.key)},
        {setting_key::kNotesHotkeyModifiers, std::to_string(notes.modifiers)},
        {setting_key::kNotesHotkeyKey, std::to_string(notes.key)},
    });
}
