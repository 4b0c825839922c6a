// The parameter form's pieces that need no window: the check of one field's value and the
// options of the window picker.
#pragma once

#include <string>
#include <vector>

#include <wx/string.h>

#include "automation/config.h"
#include "platform/other_windows.h"

// The message for the first rule the field's value breaks, empty when it passes. value is the
// trimmed text the form yields for the field (empty when absent); hotkey is the control's
// combination, read for Hotkey fields only.
wxString CheckFieldValue(const ConfigField& field, const std::string& value, const Hotkey& hotkey);

// A base-10 whole number that fits 32 bits signed: leading white space and a sign are accepted,
// nothing may follow the digits.
bool IsWholeNumberText(const std::string& text);

// The picker's items: "请选择当前窗口..." with an empty value, then each window by its handle in
// decimal, then, when the kept value names none of them, the lost-window item with an empty value.
struct WindowOptions {
    std::vector<ConfigOption> options;
    int selected = 0;  // the kept window, the lost-window item, or the first item
};
WindowOptions BuildWindowOptions(const std::vector<platform::WindowListEntry>& windows, const std::string& keep);
