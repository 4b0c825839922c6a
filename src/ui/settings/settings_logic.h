// The settings dialog's pieces that need no window: the tab strip's rectangles, the check of the
// two global hotkeys on confirming, the category rows and their buttons, and file sizes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "core/hotkey.h"
#include "store/category.h"
#include "ui/kit/dip.h"

// One pill per label, left to right from x = 0, vertically centred; empty without labels or room.
std::vector<wxRect> LayoutSettingsTabs(const std::vector<int>& labelWidths, const wxSize& client, const DipFn& dip);
// Index of the first rectangle containing p, or -1.
int HitTestSettingsTabs(const std::vector<wxRect>& rects, const wxPoint& p);

// Which field a refused hotkey belongs to.
enum class HotkeyField { ShowWindow, Notes };

struct HotkeyRefusal {
    wxString message;
    wxString caption;
    HotkeyField focus;
};

// The first problem of the main-window and notes hotkeys, in the order they are checked.
std::optional<HotkeyRefusal> CheckSettingsHotkeys(const Hotkey& showWindow, const Hotkey& notes);

// "name", the default mark for the default category, then the number of its apps.
wxString CategoryRowText(const Category& category, int appCount);

struct CategoryButtonStates {
    bool add = true;
    bool moveUp = false;
    bool moveDown = false;
    bool rename = false;
    bool remove = false;
    wxString removeTooltip;
};

// row: the selected row or -1; categories: the listed ones, in list order.
CategoryButtonStates CategoryButtonsFor(int row, const std::vector<Category>& categories);

// The question before deleting a category with appCount apps that move to the default category.
wxString DeleteCategoryQuestion(const wxString& name, int appCount, const wxString& defaultName);

// "%.1f MB", "%.1f KB" or "%llu B".
wxString FormatFileSize(uint64_t bytes);

struct AutomationRule;

// The line the import question gains when the file holds enabled rules: how many, and how many of
// those run commands, programs or power actions; empty without enabled rules.
wxString ImportRulesWarning(const std::vector<AutomationRule>& rules,
                            const std::function<bool(const std::string& actionType)>& isDangerous);
