/*
 * Holds the decisions and texts of the settings dialog as plain functions that work on their
 * arguments alone. TabStrip lays out its tabs with LayoutSettingsTabs and passes the resulting
 * rectangles to HitTestSettingsTabs. The category functions turn the listed categories and a row
 * number into row texts, button states and the question before deleting.
 */
#include "ui/settings/settings_logic.h"

#include <algorithm>

#include "core/wx_text.h"
#include "store/automation_rule.h"

std::vector<wxRect> LayoutSettingsTabs(const std::vector<int>& labelWidths, const wxSize& client, const DipFn& dip) {
    std::vector<wxRect> rects;
    if (labelWidths.empty() || client.x <= 0 || client.y <= 0) return rects;
    // At 100% scaling a strip 36 high gives min(30, 28) = 28 and a top of 4. Labels 40 and 50 wide
    // then become pills at x = 0, 68 wide, and at x = 74, 78 wide.
    const int height = std::min(client.y - dip(6), dip(28));
    const int top = (client.y - height) / 2;
    int x = 0;
    for (const int width : labelWidths) {
        rects.emplace_back(x, top, width + 2 * dip(14), height);
        x += rects.back().width + dip(6);
    }
    return rects;
}

int HitTestSettingsTabs(const std::vector<wxRect>& rects, const wxPoint& p) {
    for (size_t i = 0; i < rects.size(); ++i) {
        if (rects[i].Contains(p)) return static_cast<int>(i);
    }
    return -1;
}

std::optional<HotkeyRefusal> CheckSettingsHotkeys(const Hotkey& showWindow, const Hotkey& notes) {
    // An empty field is checked before ValidateHotkey, so it gets the request to set a hotkey and
    // not the caption for an invalid one.
    if (showWindow.key == 0) return HotkeyRefusal{U("请为主窗口设置一个快捷键。"), U("设置"), HotkeyField::ShowWindow};
    if (const wxString text = ValidateHotkey(showWindow); !text.empty()) {
        return HotkeyRefusal{text, U("快捷键无效"), HotkeyField::ShowWindow};
    }
    if (notes.key == 0) return HotkeyRefusal{U("请为记事本设置一个快捷键。"), U("设置"), HotkeyField::Notes};
    if (const wxString text = ValidateHotkey(notes); !text.empty()) {
        return HotkeyRefusal{text, U("快捷键无效"), HotkeyField::Notes};
    }
    // The raw bits: what the two fields hold, as the user set them.
    if (showWindow.modifiers == notes.modifiers && showWindow.key == notes.key) {
        // Two equal hotkeys put the focus on the notes field, as the main window's hotkey has
        // already passed.
        return HotkeyRefusal{U("主窗口和记事本不能使用同一个快捷键。"), U("设置"), HotkeyField::Notes};
    }
    return std::nullopt;
}

wxString CategoryRowText(const Category& category, int appCount) {
    wxString text = U(category.name);
    if (category.id == kDefaultCategoryId) text += U("  · 默认");
    text += wxString::Format(U("  (%d 个应用)"), appCount);
    return text;
}

// With 3 rows, row 0 can only move down, row 2 only up, and row -1 leaves just adding enabled.
CategoryButtonStates CategoryButtonsFor(int row, const std::vector<Category>& categories) {
    CategoryButtonStates states;
    const int count = static_cast<int>(categories.size());
    const bool valid = row >= 0 && row < count;
    states.moveUp = valid && row >= 1;
    states.moveDown = valid && row + 1 < count;
    states.rename = valid;
    states.remove = valid && categories[row].id != kDefaultCategoryId;
    states.removeTooltip = states.remove ? U("删除当前分类，其中的应用会移动到默认分类。")
                                         : U("「未分类」是默认分类，不能删除；请先选择其他分类。");
    return states;
}

wxString DeleteCategoryQuestion(const wxString& name, int appCount, const wxString& defaultName) {
    wxString text = wxString::Format(U("确定删除分类「%s」吗？"), name);
    if (appCount > 0) text += wxString::Format(U("\n\n该分类下的 %d 个应用将移动到「%s」。"), appCount, defaultName);
    return text;
}

wxString FormatFileSize(uint64_t bytes) {
    const double size = static_cast<double>(bytes);
    // The units are powers of 1024: 1023 bytes stay "1023 B", and 1536 become "1.5 KB".
    if (size >= 1048576.0) return wxString::Format("%.1f MB", size / 1048576.0);
    if (size >= 1024.0) return wxString::Format("%.1f KB", size / 1024.0);
    return wxString::Format("%llu B", static_cast<unsigned long long>(bytes));
}

wxString ImportRulesWarning(const std::vector<AutomationRule>& rules,
                            const std::function<bool(const std::string& actionType)>& isDangerous) {
    int enabled = 0, dangerous = 0;
    for (const AutomationRule& rule : rules) {
        // Disabled rules count in neither number, so the second can't exceed the first.
        if (!rule.enabled) continue;
        ++enabled;
        if (isDangerous(rule.action_type)) ++dangerous;
    }
    if (enabled == 0) return wxString();
    return wxString::Format(U("文件中有 %d 条已启用的自动化规则，其中 %d 条会运行命令、程序或电源操作；"
                              "它们会在下次启动后按规则自动运行。"),
                            enabled, dangerous);
}
