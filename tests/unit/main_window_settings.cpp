// The main window's settings: how each stored text is read, with its default, and what each write
// stores.
#include <gtest/gtest.h>

#include "store/settings_repository.h"
#include "store_fixture.h"
#include "ui/main/main_window_settings.h"

TEST(MainWindowSettings, SettingIntegersParseOnlyWhenWhole) {
    struct Case {
        const char* text;
        bool parses;
        int value;
    };
    // Leading white space and a sign are accepted, anything after the digits is not. Both ends of
    // the 32-bit range parse and one past the upper end is refused rather than wrapped. The lowest
    // value is written as a subtraction because 2147483648 does not fit an int literal.
    const Case cases[] = {
        {"5", true, 5},
        {" +5", true, 5},
        {"\t-12", true, -12},
        {"5 ", false, 0},
        {"12abc", false, 0},
        {"", false, 0},
        {"+", false, 0},
        {"abc", false, 0},
        {"2147483647", true, 2147483647},
        {"2147483648", false, 0},
        {"-2147483648", true, -2147483647 - 1},
        {"99999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        int value = 0;
        EXPECT_EQ(ParseSettingInt(c.text, value), c.parses) << '"' << c.text << '"';
        // The output is compared only after success; this test sets no rule for what a failed
        // parse leaves in it.
        if (c.parses) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    // Unlike ParseSettingInt, this reader takes the number at the start and ignores the rest,
    // giving 0 when there is none.
    EXPECT_EQ(LeadingSettingInt("2abc"), 2);
    EXPECT_EQ(LeadingSettingInt(" 1"), 1);
    EXPECT_EQ(LeadingSettingInt("x1"), 0);
    EXPECT_EQ(LeadingSettingInt(""), 0);
}

TEST(MainWindowSettings, StoredValuesFallBackToTheirDefaults) {
    struct Case {
        const char* text;
        int tileSize;
        bool doubleClick;
        int64_t category;
    };
    // Every text goes through all three readers. A tile size outside 32..180 becomes the default
    // 64 and is not clamped, so 31 gives 64 and not 32. Only the exact text "single" turns double
    // click off. A category id must be a whole positive number, otherwise it is 0.
    const Case cases[] = {
        {"", 64, true, 0},        {"32", 32, true, 32},    {"180", 180, true, 180},  {"31", 64, true, 31},
        {"181", 64, true, 181},   {"12abc", 64, true, 0},  {"0", 64, true, 0},       {"-3", 64, true, 0},
        {"single", 64, false, 0}, {"Single", 64, true, 0}, {"single ", 64, true, 0}, {"double", 64, true, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TileSizeFromSetting(c.text), c.tileSize) << c.text;
        EXPECT_EQ(DoubleClickFromSetting(c.text), c.doubleClick) << c.text;
        EXPECT_EQ(LastCategoryFromSetting(c.text), c.category) << c.text;
    }
}

TEST(MainWindowSettings, StoredHotkeysAreMaskedAndValidated) {
    const Hotkey showDefault{3, 32};
    struct Case {
        const char* modifiers;
        const char* key;
        Hotkey expected;
    };
    // First each text that does not parse takes its part from the default, then the modifiers are
    // masked (19 = 16 + 3 becomes 3), and last the pair is validated. A refused pair is replaced
    // as a whole: "0" with "65" gives {3, 32}, not {3, 65}.
    const Case cases[] = {
        {"2", "65", {2, 65}},   // Ctrl+A
        {"0", "65", {3, 32}},   // a letter without modifiers is refused: the default
        {"19", "32", {3, 32}},  // bit 16 masked away
        {"19", "65", {3, 65}},  {"", "", {3, 32}}, {"x", "78", {3, 78}},  // each value falls back on its own
        {"4", "", {4, 32}},                                               // Shift+Space is a valid combination
        {"2", "0", {3, 32}},                                              // no key: the default
        {"0", "340", {0, 340}},                                           // F1 alone is allowed
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HotkeyFromSettingTexts(c.modifiers, c.key, showDefault), c.expected) << c.modifiers << "," << c.key;
    }
}

TEST(MainWindowSettings, WindowRectangleNeedsAllFourValuesAndASize) {
    // Declared in this order so that the database outlives the repository and the settings built
    // on it.
    TestDatabase t;
    SettingsRepository repository(t.Db());
    MainWindowSettings settings(repository);
    EXPECT_FALSE(settings.LoadWindowRect());
    // A negative position is valid, as a monitor may lie left of the primary one; only width and
    // height have to be positive.
    settings.SaveWindowRect(wxRect(-20, 30, 800, 600));
    ASSERT_TRUE(settings.LoadWindowRect());
    EXPECT_EQ(*settings.LoadWindowRect(), wxRect(-20, 30, 800, 600));
    EXPECT_EQ(repository.Get("main_window_x", ""), "-20");
    EXPECT_EQ(repository.Get("main_window_height", ""), "600");

    struct Case {
        const char* key;
        const char* value;
    };
    // One fault per row: the position values fail because they do not parse as whole numbers, the
    // sizes because they are not above zero.
    const Case broken[] = {
        {"main_window_x", ""},
        {"main_window_y", "3 "},
        {"main_window_width", "0"},
        {"main_window_height", "-5"},
    };
    for (const Case& c : broken) {
        // Writing a good rectangle first undoes the previous row's damage, so the one key set next
        // is the sole cause of the refusal.
        settings.SaveWindowRect(wxRect(1, 2, 3, 4));
        ASSERT_TRUE(repository.Set(c.key, c.value).Ok());
        EXPECT_FALSE(settings.LoadWindowRect()) << c.key << "=" << c.value;
    }
}

TEST(MainWindowSettings, WritesStoreWhatTheReadsGiveBack) {
    TestDatabase t;
    SettingsRepository repository(t.Db());
    MainWindowSettings settings(repository);
    // A fresh database: the defaults.
    EXPECT_EQ(settings.LoadTileSize(), 64);
    // True means that a double click launches; it is stored as "double", false as "single".
    EXPECT_TRUE(settings.LoadLaunchMode());
    EXPECT_EQ(settings.LoadLastCategoryId(), 0);
    EXPECT_EQ(settings.LoadLastWorkspace(), "");
    EXPECT_EQ(settings.LoadSettingsTab(), 0);
    EXPECT_EQ(settings.LoadShowWindowHotkey(), (Hotkey{3, 32}));
    EXPECT_EQ(settings.LoadNotesHotkey(), (Hotkey{3, 78}));

    // The values saved here differ from the defaults above, so a write that got lost shows up as a
    // default on reading. They must also be valid: a tile size of 200 would read back as 64.
    ASSERT_TRUE(settings.SaveTileSize(96).Ok());
    ASSERT_TRUE(settings.SaveLaunchMode(false).Ok());
    settings.SaveLastCategoryId(7);
    settings.SaveLastWorkspace("notes");
    settings.SaveSettingsTab(2);
    // The show-window hotkey comes first, the notes hotkey second. Modifiers are bits, so 6 is
    // Ctrl (2) plus Shift (4).
    ASSERT_TRUE(settings.SaveWindowHotkeys({2, 'K'}, {6, 'L'}).Ok());
    EXPECT_EQ(repository.Get("app_launch_mode", ""), "single");
    // The key is stored as its decimal code, 'K' being 75, not as a letter.
    EXPECT_EQ(repository.Get("show_window_hotkey_key", ""), "75");
    EXPECT_EQ(settings.LoadTileSize(), 96);
    EXPECT_FALSE(settings.LoadLaunchMode());
    EXPECT_EQ(settings.LoadLastCategoryId(), 7);
    EXPECT_EQ(settings.LoadLastWorkspace(), "notes");
    EXPECT_EQ(settings.LoadSettingsTab(), 2);
    EXPECT_EQ(settings.LoadShowWindowHotkey(), (Hotkey{2, 'K'}));
    EXPECT_EQ(settings.LoadNotesHotkey(), (Hotkey{6, 'L'}));
    ASSERT_TRUE(settings.SaveLaunchMode(true).Ok());
    EXPECT_EQ(repository.Get("app_launch_mode", ""), "double");
}
