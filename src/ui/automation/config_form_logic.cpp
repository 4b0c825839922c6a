/*
 * Checks one form field at a time and builds the item list of the window picker, working on plain
 * values without touching a control. CheckFieldValue first applies the required rule, then the
 * rule of the field's kind, and returns the first message that applies. Empty optional fields
 * pass, except for hotkeys, which must always have a key.
 */
#include "ui/automation/config_form_logic.h"

#include <cctype>
#include <cstdint>

#include <wx/filename.h>

#include "automation/rule_file.h"
#include "core/wx_text.h"

namespace {

wxString WithLabel(const char* format, const std::string& text) { return wxString::Format(U(format), U(text)); }

}  // namespace

// Scans by hand instead of converting, so trailing characters and overflow are both refused.
bool IsWholeNumberText(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Nothing is left after the white space and sign, so "", "  " and "-" all fail.
    if (i == text.size()) return false;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
        // Negative numbers may go one further: "-2147483648" passes while "2147483648" fails.
        // Checking after every digit also keeps value small enough that the next multiplication by
        // 10 can't overflow 64 bits.
        if (value > int64_t{INT32_MAX} + (negative ? 1 : 0)) return false;
    }
    return true;
}

wxString CheckFieldValue(const ConfigField& field, const std::string& value, const Hotkey& hotkey) {
    using K = ConfigFieldKind;
    // A hotkey counts as empty only when the control has no key and the text is empty too.
    const bool empty = field.kind == K::Hotkey ? hotkey.key == 0 && value.empty() : value.empty();
    if (field.required && empty)
        return WithLabel(field.kind == K::Window ? "请选择「%s」。" : "请填写「%s」。", field.label);
    switch (field.kind) {
        case K::Number:
            if (!value.empty() && !IsWholeNumberText(value)) return WithLabel("「%s」必须是数字。", field.label);
            break;
        case K::Time:
            // The same form the engine and the rule file read, so a saved time is always one they accept.
            if (!value.empty() && !IsClockTimeOrEmpty(value))
                return WithLabel("「%s」格式应为 HH:MM（例如 09:30）。", field.label);
            break;
        case K::Hotkey:
            // Reached by optional hotkeys as well, so a missing key fails here even when the field
            // isn't required.
            if (hotkey.key == 0) return WithLabel("请设置「%s」。", field.label);
            return ValidateHotkey(hotkey);
        case K::File:
            if (!value.empty() && !wxFileName::FileExists(U(value))) return WithLabel("文件不存在：%s", value);
            break;
        case K::Folder:
            if (!value.empty() && !wxFileName::DirExists(U(value))) return WithLabel("目录不存在：%s", value);
            break;
        default: break;
    }
    return {};
}

WindowOptions BuildWindowOptions(const std::vector<platform::WindowListEntry>& windows, const std::string& keep) {
    WindowOptions out;
    out.options.push_back({"", "请选择当前窗口..."});
    // An index into options, not into windows: the first item is the prompt, so the first window
    // is 1. It stays -1 while the kept handle has not been found.
    int kept = -1;
    for (const platform::WindowListEntry& w : windows) {
        std::string handle = std::to_string(w.handle);
        if (!keep.empty() && handle == keep) kept = static_cast<int>(out.options.size());
        out.options.push_back({std::move(handle), w.label});
    }
    // With keep "42" and two other windows listed, the lost-window item is added at index 3 and
    // selected. An empty keep adds nothing and leaves the prompt at 0 selected.
    if (!keep.empty() && kept < 0) {
        kept = static_cast<int>(out.options.size());
        out.options.push_back({"", "（原窗口已关闭，请重新选择）"});
    }
    out.selected = kept < 0 ? 0 : kept;
    return out;
}
