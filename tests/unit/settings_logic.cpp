// The settings dialog's window-free pieces: tab rectangles, the hotkey check on confirming,
// category rows and buttons, file sizes and the import's rule warning.
#include <gtest/gtest.h>

#include "core/wx_text.h"
#include "store/automation_rule.h"
#include "ui/settings/settings_logic.h"

namespace {

// Stand for 200 % and 100 % scaling, so that lengths which are not scaled show up under kDouble.
const DipFn kDouble = [](int d) { return d * 2; };
const DipFn kUnit = [](int d) { return d; };

}  // namespace

// The widths passed in are those of the captions. A pill is caption plus padding, 30 + 2 * 14 =
// 58, and the next starts at 58 + 6 = 64. The second ends at 142, past the 100 available, and is
// not cut. At height 21 the pill is 21 - 6 = 15 high and starts at (21 - 15) / 2 = 3.
TEST(SettingsTabs, PillsRunLeftToRightCentredAndUnclipped) {
    // 36 high: the pills are 28 high, 4 from the top; 14 padding each side, 6 apart.
    EXPECT_EQ(LayoutSettingsTabs({30, 50}, wxSize(100, 36), kUnit),
              (std::vector<wxRect>{wxRect(0, 4, 58, 28), wxRect(64, 4, 78, 28)}));
    // Lower than 34: the pills leave 6 and are centred by integer halving.
    EXPECT_EQ(LayoutSettingsTabs({10}, wxSize(40, 21), kUnit), (std::vector<wxRect>{wxRect(0, 3, 38, 15)}));
    // Scaled lengths.
    EXPECT_EQ(LayoutSettingsTabs({40}, wxSize(300, 72), kDouble), (std::vector<wxRect>{wxRect(0, 8, 96, 56)}));
    // No tabs, or an area without width or height, gives an empty list.
    EXPECT_TRUE(LayoutSettingsTabs({}, wxSize(100, 36), kUnit).empty());
    EXPECT_TRUE(LayoutSettingsTabs({10}, wxSize(0, 36), kUnit).empty());
    EXPECT_TRUE(LayoutSettingsTabs({10}, wxSize(100, 0), kUnit).empty());
}

TEST(SettingsTabs, HitTestFindsTheTabAndNotTheGap) {
    // The pills cover x 0..57 and 64..141, both y 4..31.
    const auto rects = LayoutSettingsTabs({30, 50}, wxSize(100, 36), kUnit);
    EXPECT_EQ(HitTestSettingsTabs(rects, wxPoint(0, 4)), 0);
    EXPECT_EQ(HitTestSettingsTabs(rects, wxPoint(60, 10)), -1);  // the gap between the two
    // The last pixel of the second pill in both directions still hits, although it lies beyond the
    // width of 100.
    EXPECT_EQ(HitTestSettingsTabs(rects, wxPoint(141, 31)), 1);
    EXPECT_EQ(HitTestSettingsTabs(rects, wxPoint(70, 2)), -1);  // above the pills
    EXPECT_EQ(HitTestSettingsTabs({}, wxPoint(0, 0)), -1);
}

TEST(SettingsHotkeys, FirstProblemInOrderWithItsFieldAndCaption) {
    // A letter without modifiers is refused by the validator, while key 0 counts as not set and
    // gets a message of its own.
    const Hotkey ctrlAltSpace{3, ' '}, ctrlAltN{3, 'N'}, noModifier{0, 'N'}, none{0, 0};
    // The rows follow the order of the checks: show-window hotkey missing, then invalid, notes
    // hotkey missing, then invalid, and last both the same. With two problems the earlier one is
    // reported, so {none, none} names the main window.
    const struct {
        Hotkey show, notes;
        bool refused;
        HotkeyField field;
        const char* caption;
        const char* message;  // empty: the validator's own text
    } cases[] = {
        {none, none, true, HotkeyField::ShowWindow, "设置", "请为主窗口设置一个快捷键。"},
        {noModifier, none, true, HotkeyField::ShowWindow, "快捷键无效", ""},
        {ctrlAltSpace, none, true, HotkeyField::Notes, "设置", "请为记事本设置一个快捷键。"},
        {ctrlAltSpace, noModifier, true, HotkeyField::Notes, "快捷键无效", ""},
        {ctrlAltN, ctrlAltN, true, HotkeyField::Notes, "设置", "主窗口和记事本不能使用同一个快捷键。"},
        // The raw bits are compared: Ctrl+Alt with an ignored high bit is another value here.
        {Hotkey{3 | 16, 'N'}, ctrlAltN, false, HotkeyField::Notes, "", ""},
        {ctrlAltSpace, ctrlAltN, false, HotkeyField::Notes, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(HotkeyToText(c.show).utf8_string() + " / " + HotkeyToText(c.notes).utf8_string());
        const auto refusal = CheckSettingsHotkeys(c.show, c.notes);
        // Asserted, since the refusal is dereferenced below.
        ASSERT_EQ(refusal.has_value(), c.refused);
        // For an accepted pair the field and the texts in the row are just fillers.
        if (!refusal) continue;
        EXPECT_EQ(refusal->focus, c.field);
        EXPECT_EQ(refusal->caption, U(c.caption));
        // This works because both rows with an empty message use noModifier; a row with another
        // invalid hotkey would need its own expected text.
        const wxString expected = *c.message ? U(c.message) : ValidateHotkey(noModifier);
        EXPECT_EQ(refusal->message, expected);
        // Keeps the comparison above from passing when the validator returns an empty text.
        EXPECT_FALSE(refusal->message.empty());
    }
}

TEST(SettingsCategories, RowTextsMarkTheDefaultAndAlwaysCount) {
    // A count of 0 is written out too, after the default mark.
    EXPECT_EQ(CategoryRowText({1, "未分类", 0}, 0), U("未分类  · 默认  (0 个应用)"));
    EXPECT_EQ(CategoryRowText({7, "工具", 2}, 12), U("工具  (12 个应用)"));
}

TEST(SettingsCategories, ButtonStatesFollowTheSelectedRow) {
    const std::vector<Category> three = {{1, "未分类", 0}, {2, "甲", 1}, {3, "乙", 2}};
    const wxString removable = U("删除当前分类，其中的应用会移动到默认分类。");
    const wxString fixed = U("「未分类」是默认分类，不能删除；请先选择其他分类。");
    // The row is an index into the list, and -1 means no selection. The default category can be
    // renamed and moved but not removed, and the row at either end loses the move that would leave
    // the list. The add button is enabled in every case, so it has no column.
    const struct {
        int row;
        size_t count;
        bool up, down, rename, remove;
        bool removableTip;
    } cases[] = {
        {-1, 3, false, false, false, false, false}, {0, 3, false, true, true, false, false},  // the default category
        {1, 3, true, true, true, true, true},       {2, 3, true, false, true, true, true},
        {5, 3, false, false, false, false, false},  // outside the list
        {-1, 0, false, false, false, false, false}, {0, 1, false, false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " of " << c.count);
        // Takes the first rows of the three, so a count in the table must not exceed 3.
        const std::vector<Category> list(three.begin(), three.begin() + c.count);
        const CategoryButtonStates s = CategoryButtonsFor(c.row, list);
        EXPECT_TRUE(s.add);
        EXPECT_EQ(s.moveUp, c.up);
        EXPECT_EQ(s.moveDown, c.down);
        EXPECT_EQ(s.rename, c.rename);
        EXPECT_EQ(s.remove, c.remove);
        // The fixed text is also expected when no valid row is selected, not just for the default
        // category.
        EXPECT_EQ(s.removeTooltip, c.removableTip ? removable : fixed);
    }
}

TEST(SettingsCategories, DeleteQuestionNamesTheMovedAppsOnlyWhenThereAreSome) {
    // With no apps to move, the target category is not mentioned although it is passed in.
    EXPECT_EQ(DeleteCategoryQuestion(U("工具"), 0, U("杂项")), U("确定删除分类「工具」吗？"));
    EXPECT_EQ(DeleteCategoryQuestion(U("工具"), 3, U("杂项")),
              U("确定删除分类「工具」吗？\n\n该分类下的 3 个应用将移动到「杂项」。"));
}

TEST(SettingsData, FileSizesSwitchUnitsAtTheirBoundaries) {
    // The unit is chosen from the byte count before rounding, so 1048575 still shows as 1024.0 KB.
    // MB is the largest unit: 3 * 2^40 bytes are 3 * 1048576 = 3145728 MB. That value needs the
    // 64-bit cast before the shift, as an int would overflow.
    const struct {
        uint64_t bytes;
        const char* text;
    } cases[] = {
        {0, "0 B"},
        {1023, "1023 B"},
        {1024, "1.0 KB"},
        {1536, "1.5 KB"},
        {1048575, "1024.0 KB"},
        {1048576, "1.0 MB"},
        {5u << 20, "5.0 MB"},
        {uint64_t(3) << 40, "3145728.0 MB"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFileSize(c.bytes), c.text) << c.bytes;
}

TEST(SettingsData, ImportWarningCountsEnabledRulesAndTheDangerousAmongThem) {
    const auto rule = [](const char* action, bool enabled) {
        AutomationRule r;
        r.action_type = action;
        r.enabled = enabled;
        return r;
    };
    // The caller decides which actions are dangerous; the warning only counts what this function
    // reports.
    const auto dangerous = [](const std::string& type) { return type == "run_command" || type == "shutdown"; };
    EXPECT_TRUE(ImportRulesWarning({}, dangerous).empty());
    EXPECT_TRUE(ImportRulesWarning({rule("run_command", false)}, dangerous).empty());
    // Three of the four rules are enabled and two of those are dangerous. The disabled shutdown
    // counts in neither number; otherwise they would be 4 and 3.
    const wxString text = ImportRulesWarning(
        {rule("run_command", true), rule("notify", true), rule("shutdown", false), rule("shutdown", true)}, dangerous);
    EXPECT_TRUE(text.Contains(U("3 条已启用的自动化规则"))) << text;
    EXPECT_TRUE(text.Contains(U("其中 2 条"))) << text;
}
