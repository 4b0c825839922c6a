// The main window's settings in one place: every key it keeps in the settings table, each read
// with its default and validation, and each written as text. Integers are plain decimal text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <wx/gdicmn.h>

#include "core/hotkey.h"
#include "core/result.h"

class SettingsRepository;

namespace setting_key {
inline constexpr char kTileSize[] = "app_tile_size";
inline constexpr char kLaunchMode[] = "app_launch_mode";
inline constexpr char kLastCategoryId[] = "last_category_id";
inline constexpr char kLastWorkspace[] = "last_workspace";
inline constexpr char kSettingsTab[] = "settings_tab";
inline constexpr char kWindowX[] = "main_window_x";
inline constexpr char kWindowY[] = "main_window_y";
inline constexpr char kWindowWidth[] = "main_window_width";
inline constexpr char kWindowHeight[] = "main_window_height";
inline constexpr char kShowWindowHotkeyModifiers[] = "show_window_hotkey_modifiers";
inline constexpr char kShowWindowHotkeyKey[] = "show_window_hotkey_key";
// Earlier versions' name of the show-window hotkey: read, never written.
inline constexpr char kPaletteHotkeyModifiers[] = "palette_hotkey_modifiers";
inline constexpr char kPaletteHotkeyKey[] = "palette_hotkey_key";
inline constexpr char kNotesHotkeyModifiers[] = "notes_hotkey_modifiers";
inline constexpr char kNotesHotkeyKey[] = "notes_hotkey_key";
}  // namespace setting_key

inline constexpr Hotkey kDefaultShowWindowHotkey{3, 32};  // Ctrl+Alt+Space
inline constexpr Hotkey kDefaultNotesHotkey{3, 78};       // Ctrl+Alt+N

// --- settings texts -------------------------------------------------------------------------------

// True when the whole text is a base-10 integer in the signed 32-bit range, optionally preceded
// by blanks and a sign ("5 " and "12abc" do not parse, " +5" does); value is then set.
bool ParseSettingInt(const std::string& text, int& value);
// The integer the text starts with (after blanks and a sign), 0 when it starts with none.
int LeadingSettingInt(const std::string& text);
// "app_tile_size": 32 to 180, else 64.
int TileSizeFromSetting(const std::string& text);
// "app_launch_mode": false (single click) only for exactly "single".
bool DoubleClickFromSetting(const std::string& text);
// "last_category_id": a value above 0, else 0.
int64_t LastCategoryFromSetting(const std::string& text);
// A stored hotkey: each text falls back on its own to the default's value when it does not
// parse; the modifiers are then masked, and an unusable combination gives the default.
Hotkey HotkeyFromSettingTexts(const std::string& modifiers, const std::string& key, const Hotkey& fallback);

// --- the settings of the main window --------------------------------------------------------------

// Reads give the default of a value that is missing or does not parse; the writes of the window
// state ignore failures (the old value stays), the others return them.
class MainWindowSettings {
public:
    explicit MainWindowSettings(SettingsRepository& repository) : repository(repository) {}

    // True when the key's value parses (see ParseSettingInt); value is then set.
    bool ReadIntSetting(const std::string& key, int& value) const;
    int LoadTileSize() const;
    bool LoadLaunchMode() const;  // true: a double click launches
    int64_t LoadLastCategoryId() const;
    std::string LoadLastWorkspace() const;
    int LoadSettingsTab() const;
    // The stored window rectangle, when all four values parse and its size is above 0.
    std::optional<wxRect> LoadWindowRect() const;
    Hotkey LoadShowWindowHotkey() const;
    Hotkey LoadNotesHotkey() const;

    void SaveWindowRect(const wxRect& rect);
    void SaveLastWorkspace(const std::string& key);
    void SaveLastCategoryId(int64_t id);
    void SaveSettingsTab(int tab);
    Status SaveTileSize(int size);
    Status SaveLaunchMode(bool doubleClick);
    // The two window hotkeys: all four values, or none of them when one cannot be written.
    Status SaveWindowHotkeys(const Hotkey& showWindow, const Hotkey& notes);

private:
    SettingsRepository& repository;
};
